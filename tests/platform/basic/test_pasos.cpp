/*
 * Runs lists of steps through EjecutaPasos, EjecutaMientras and PasoMientras, which ask a
 * Respondedor what to do whenever a step throws. A scripted dialog supplies the answers: 4 reruns
 * only the failing step, 5 skips it, and any other answer stops with the error and that answer in
 * the result. A step may return nothing or a Flujo, and Flujo::Fin ends its own list without
 * error. A nested loop that stops makes the list around it stop without asking again.
 */
#include "platform/basic/pasos.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <deque>
#include <stdexcept>

namespace kv {
namespace {

// The dialog as a script: answers in order, and what it was asked.
struct DialogoGuionado {
    // Answers are consumed front first, one per error, and each error's number is recorded in
    // preguntas before the answer is given.
    explicit DialogoGuionado(std::deque<int> r) : respuestas(std::move(r)) {}
    std::deque<int> respuestas;
    QList<qint64> preguntas;
    // The returned Respondedor captures this, so the DialogoGuionado must outlive every run that
    // may still call it.
    kv::Respondedor Responde() {
        return [this](const ErrorVB& e) {
            preguntas << e.Number;
            const int r = respuestas.front();
            respuestas.pop_front();
            return r;
        };
    }
};

TEST(Pasos, ReintentarRepiteElMismoPasoHastaQueSale) {
    DialogoGuionado d({4, 4});
    QStringList hecho;
    int intentos = 0;
    // Step b throws twice; each answer 4 reruns b alone, so a runs once and b succeeds on its
    // third try.
    const auto r = EjecutaPasos({[&] { hecho << "a"; },
                                 [&] {
                                     if (++intentos < 3) throw ErrorVB(3021, "EOF");
                                     hecho << "b";
                                 },
                                 [&] { hecho << "c"; }},
                                d.Responde());
    EXPECT_TRUE(r);
    EXPECT_EQ(hecho, (QStringList{"a", "b", "c"}));  // "a" not run again
    EXPECT_EQ(intentos, 3);
    EXPECT_EQ(d.preguntas, (QList<qint64>{3021, 3021}));
}

TEST(Pasos, OmitirSigueConElPasoSiguiente) {
    DialogoGuionado d({5});
    QStringList hecho;
    // A std::runtime_error reaches the responder as ErrorInterno, and answer 5 skips the first
    // step, so the list still ends in success.
    const auto r = EjecutaPasos({[&] { throw std::runtime_error("falla"); }, [&] { hecho << "b"; }},
                                d.Responde());
    EXPECT_TRUE(r);
    EXPECT_EQ(hecho, QStringList{"b"});
    EXPECT_EQ(d.preguntas, QList<qint64>{errores::ErrorInterno});  // a foreign exception is error 51
}

TEST(Pasos, CualquierOtraRespuestaSaleConElErrorYLaRespuesta) {
    // Answers 3, 2 and 0 each stop the list at the failing step: c never runs, and the result is
    // false, with error 13 and the answer given.
    for (int respuesta : {3, 2, 0}) {
        DialogoGuionado d({respuesta});
        QStringList hecho;
        const auto r = EjecutaPasos({[&] { hecho << "a"; }, [&] { throw ErrorVB(13, "No coinciden los tipos"); },
                                     [&] { hecho << "c"; }},
                                    d.Responde());
        EXPECT_FALSE(r);
        EXPECT_EQ(hecho, QStringList{"a"});
        ASSERT_TRUE(r.Error.has_value());
        EXPECT_EQ(r.Error->Number, 13);
        EXPECT_EQ(r.Respuesta, respuesta);
    }
}

TEST(Pasos, BucleDeRegistrosConPasosPorRegistro) {
    // Three records; the second fails once (retried) and the third fails (ignored), and the
    // move to the next record still runs after the ignored step.
    DialogoGuionado d({4, 5});
    int actual = 0;
    int fallasDel2 = 0;
    QStringList hecho;
    // Trace: record 0 passes; record 1 throws 6, answer 4 reruns it and it passes; record 2 throws
    // 94, answer 5 skips it, and the ++actual step still runs, reaching 3 and ending the loop.
    const auto r = EjecutaMientras([&] { return actual < 3; },
                                   {[&] {
                                        if (actual == 1 && fallasDel2++ == 0) throw ErrorVB(6, "Desbordamiento");
                                        if (actual == 2) throw ErrorVB(94, "Uso no válido de Null");
                                        hecho << QString::number(actual);
                                    },
                                    [&] { ++actual; }},
                                   d.Responde());
    EXPECT_TRUE(r);
    EXPECT_EQ(hecho, (QStringList{"0", "1"}));
    EXPECT_EQ(actual, 3);
    EXPECT_EQ(d.preguntas, (QList<qint64>{6, 94}));
}

TEST(Pasos, UnBucleAnidadoQueSaleHaceSalirAlProcedimiento) {
    DialogoGuionado d({3});
    int actual = 0;
    bool despues = false;
    const Respondedor resp = d.Responde();
    // actual reaches 2, error 3709 gets answer 3, and the inner loop stops. The outer list stops
    // as well, taking the inner error without a second question, so despues is never set.
    const auto r = EjecutaPasos({PasoMientras([&] { return actual < 5; },
                                              {[&] {
                                                  if (actual == 2) throw ErrorVB(3709, "conexión");
                                                  ++actual;
                                              }},
                                              resp),
                                 [&] { despues = true; }},
                                resp);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Error->Number, 3709);
    EXPECT_EQ(actual, 2);
    EXPECT_FALSE(despues);
    EXPECT_EQ(d.preguntas.size(), 1);  // asked once, not again by the enclosing list
}

TEST(Pasos, OmitirEnLaCondicionTerminaElBucle) {
    DialogoGuionado d({5});
    int cuerpo = 0;
    // The condition throws before any pass; answer 5 ends the loop without running the body and
    // still counts as success.
    const auto r = EjecutaMientras([]() -> bool { throw ErrorVB(3704, "cerrado"); }, {[&] { ++cuerpo; }},
                                   d.Responde());
    EXPECT_TRUE(r);
    EXPECT_EQ(cuerpo, 0);
}

TEST(Pasos, UnPasoQueTerminaAcabaLaListaSinError) {
    // The step that ends the list is reached after a retry of its own, so the end it gives
    // on its second run is the one that counts.
    DialogoGuionado d({4});
    QStringList hecho;
    int intentos = 0;
    const auto r = EjecutaPasos({[&] { hecho << "a"; },
                                 [&]() -> Flujo {
                                     if (++intentos == 1) throw ErrorVB(3021, "EOF");
                                     hecho << "b";
                                     return Flujo::Fin;
                                 },
                                 [&] { hecho << "c"; }},
                                d.Responde());
    EXPECT_TRUE(r);
    // Terminado marks a list ended early by a step's own choice, distinct from a stop on error.
    EXPECT_TRUE(r.Terminado);
    EXPECT_FALSE(r.Error.has_value());
    EXPECT_EQ(hecho, (QStringList{"a", "b"}));
    EXPECT_EQ(d.preguntas, QList<qint64>{3021});

    // A step that says it goes on is a step like any other.
    hecho.clear();
    // Flujo::Sigue acts as if the step returned nothing, so b still runs.
    const auto sigue = EjecutaPasos({[&] { return Flujo::Sigue; }, [&] { hecho << "b"; }}, d.Responde());
    EXPECT_TRUE(sigue);
    EXPECT_FALSE(sigue.Terminado);
    EXPECT_EQ(hecho, QStringList{"b"});
}

TEST(Pasos, UnPasoQueTerminaElBucleDejaSeguirALaListaQueLoContiene) {
    DialogoGuionado d({3});  // a question would leave: none is expected
    int actual = 0;
    QStringList hecho;
    // The first step returns Fin when actual reaches 2, ending only that loop. The second step
    // records each pass before advancing.
    const auto r = EjecutaPasos({PasoMientras([&] { return actual < 5; },
                                              {[&] { return actual == 2 ? Flujo::Fin : Flujo::Sigue; },
                                               [&] { hecho << QString::number(actual++); }},
                                              d.Responde()),
                                 [&] { hecho << "despues"; }},
                                d.Responde());
    EXPECT_TRUE(r);
    EXPECT_FALSE(r.Terminado);  // the loop ended, not the enclosing list
    EXPECT_EQ(hecho, (QStringList{"0", "1", "despues"}));
    EXPECT_TRUE(d.preguntas.isEmpty());
}

}  // namespace
}  // namespace kv
