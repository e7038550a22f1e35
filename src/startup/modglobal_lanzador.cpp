#include "startup/modglobal_lanzador.h"

#include "data/db_dll.h"
#include "data/sesion.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_errores.h"
#include "startup/parametros_inicio.h"
#include "startup/procesos.h"

namespace kv {

// ---- sibling parameter list ------------------------------------------------------------

ParametrosPrograma& ParametrosPrograma::Agrega(const QString& clave, const QString& valor) {
    texto_ += QLatin1Char('@') + clave + QLatin1Char(':') + valor + QLatin1Char('|');
    return *this;
}

QList<QPair<QString, QString>> ParametrosPrograma::Items(const QString& lista) {
    QList<QPair<QString, QString>> items;
    for (const QString& trozo : lista.split(QLatin1Char('|'))) {
        const qsizetype arroba = trozo.indexOf(QLatin1Char('@'));
        if (arroba < 0) continue;
        const qsizetype dosPuntos = trozo.indexOf(QLatin1Char(':'), arroba + 1);
        if (dosPuntos < 0) continue;
        items.append({trozo.mid(arroba + 1, dosPuntos - arroba - 1), trozo.mid(dosPuntos + 1)});
    }
    return items;
}

std::optional<QString> ParametrosPrograma::Valor(const QString& lista, const QString& clave) {
    for (const auto& [k, v] : Items(lista))
        if (k.compare(clave, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

namespace ModGlobal {

namespace {

const QString kRutina = QStringLiteral("MenuExes");  // both twins log under this name

// The free item as MenuExes passes it on: the text after its first blank, when it has one.
QString SinPrimeraPalabra(const QString& texto) {
    const qsizetype blanco = texto.indexOf(QLatin1Char(' '));
    return blanco < 0 ? texto : texto.mid(blanco + 1);
}

// The one body of both twins; `recortar` is the only difference.
void Lanza(const QString& Programa, QString& ParametroAdicional, qint32& IdTarea, bool recortar) {
    QString parametros;
    QString ejecutable;
    if (recortar) ParametroAdicional = SinPrimeraPalabra(ParametroAdicional);
    // A value the start-up string cannot carry as it is would start the sibling with other
    // parameters than these (a ";" in a password ends it and may bring in a key of its own):
    // nothing is started, and the operator is told which value.
    if (const auto infiel = ClaveInfielHermano(ParametroAdicional)) {
        IdTarea = 0;
        Dlg().MsgBox(QStringLiteral("No se puede iniciar el programa: el valor de ") + *infiel +
                         QStringLiteral(" lleva caracteres que la cadena de inicio no puede pasar tal como están "
                                        "(\";\", \"=\", el nombre de otra clave o blancos en los extremos)."),
                     estilo::Critical, QStringLiteral("Atención"));
        return;
    }
    const std::vector<Paso> pasos = {
        [&] { parametros = ParametrosHermano(ParametroAdicional); },
        [&] { ejecutable = EjecutableHermano(Programa); },
        [&] {
            // Nothing started until the start says otherwise, so that a failed start that the
            // operator passes over is told as "not implemented".
            IdTarea = 0;
            IdTarea = static_cast<qint32>(IniciaProceso(ejecutable, parametros));
        },
        [&] {
            if (IdTarea != 0) return;
            Dlg().MsgBox(QStringLiteral("Opcion no Implementada!") + QLatin1Char('\r') +
                             QStringLiteral("Comuniquese con su proveedor de sistemas"),
                         estilo::Critical, QStringLiteral("Atención"));
        },
    };
    EjecutaPasos(pasos, [](const ErrorVB& e) { return MuestraError(e, std::nullopt, kRutina); });
}

}  // namespace

QString EjecutableHermano(const QString& Programa) {
    if (Programa.contains(QLatin1Char('\\')) || Programa.contains(QLatin1Char('/'))) return Programa.mid(6);
    const QString nombre = Programa.contains(QLatin1String("SHELL"), Qt::CaseInsensitive) ? Programa.mid(6) : Programa;
    return Util().AgregaBarra(CarpetaPrograma()) + nombre;
}

QString ParametrosHermano(const QString& ParametroAdicional) {
    const Sesion& sesion = SesionGlobal();
    return ArmaParametrosInicio(gDB().gServidor, gDB().gDBName, sesion.gUsuarioLogeado, sesion.gClaveUsuario,
                                ParametroAdicional, gCaja);
}

std::optional<QString> ClaveInfielHermano(const QString& ParametroAdicional) {
    const Sesion& sesion = SesionGlobal();
    return ClaveInfiel(gDB().gServidor, gDB().gDBName, sesion.gUsuarioLogeado, sesion.gClaveUsuario,
                       ParametroAdicional, gCaja);
}

void MenuExes(const QString& Programa, QString& ParametroAdicional, qint32& IdTarea) {
    Lanza(Programa, ParametroAdicional, IdTarea, true);
}

void MenuExes2(const QString& Programa, QString& ParametroAdicional, qint32& IdTarea) {
    Lanza(Programa, ParametroAdicional, IdTarea, false);
}

}  // namespace ModGlobal
}  // namespace kv
