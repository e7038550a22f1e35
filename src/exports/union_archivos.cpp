#include "exports/union_archivos.h"

#include "platform/basic/carpetas.h"
#include "platform/shell/comandos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv {

namespace {

// The same file on disk, whichever way the two paths spell it.
bool MismoArchivo(const QString& a, const QString& b) {
    const QFileInfo x(a), y(b);
    if (x.exists() && y.exists()) return x.canonicalFilePath() == y.canonicalFilePath();
    return QDir::cleanPath(x.absoluteFilePath()) == QDir::cleanPath(y.absoluteFilePath());
}

// The files a merge takes from a folder; names compared without regard to case, as the
// platform's folder listing does.
QStringList ArchivosTxt(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral("*.TXT")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// The file an earlier merge left under a merge's output, set aside under a name of its own while
// the new one is made: it goes once the new one is in its place; otherwise what the copy left
// goes and the earlier file comes back, also when the run is cut short by an error.
class Anterior {
public:
    Anterior(QString salida, bool esFuente) : salida_(std::move(salida)), esFuente_(esFuente) {}
    ~Anterior() { Deshace(); }
    Anterior(const Anterior&) = delete;
    Anterior& operator=(const Anterior&) = delete;

    // Sets the earlier file aside (the output that is a source stays where it is); false, with
    // the reason, when it is there and cannot be moved: then nothing was touched.
    bool Aparta(QString& motivo) {
        const QFileInfo info(salida_);
        activa_ = true;
        if (esFuente_ || (!info.exists() && !info.isSymLink())) return true;
        QString porQue;
        aparte_ = CreaArchivoAparte(info.absolutePath(), &porQue);
        if (aparte_.isEmpty() || !ReemplazaArchivo(salida_, aparte_)) {
            if (!aparte_.isEmpty()) QFile::remove(aparte_);
            aparte_.clear();
            activa_ = false;
            motivo = QStringLiteral("no se pudo reemplazar ") + salida_ + (porQue.isEmpty() ? QString() : QStringLiteral(": ") + porQue);
            return false;
        }
        return true;
    }
    bool Habia() const { return !aparte_.isEmpty(); }
    // The new file is in its place: the earlier one goes.
    void Confirma() {
        if (Habia()) QFile::remove(aparte_);
        aparte_.clear();
        activa_ = false;
    }
    // No new file: what the copy left goes, the earlier file comes back.
    void Deshace() {
        if (!activa_) return;
        activa_ = false;
        if (!esFuente_) QFile::remove(salida_);
        if (Habia()) ReemplazaArchivo(aparte_, salida_);
        aparte_.clear();
    }

private:
    QString salida_, aparte_;
    bool esFuente_, activa_ = false;
};

}  // namespace

UnionArchivos::UnionArchivos(EntradasUnion entradas, ServiciosUnion servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    // A field never saved holds one blank, and a path typed after it would begin with it.
    for (QString* t : {&e_.origen1, &e_.origen2, &e_.destino}) *t = t->trimmed();
    if (!s_.ejecuta) s_.ejecuta = &CorreArchivoComandos;
}

void UnionArchivos::NoSePudoUnir(const QString& nombre, QString motivo, const QString& queda) {
    // The interpreter ends its answers with a full stop; the sentence goes on after it.
    while (motivo.endsWith(QLatin1Char('.'))) motivo.chop(1);
    s_.dialogos.MsgBox(QStringLiteral("No se pudo unir ") + nombre + QStringLiteral(": ") + motivo + queda +
                           QStringLiteral(". Comuniquese con el encargado de sistemas"),
                       estilo::Critical, QStringLiteral("Aviso"));
}

bool UnionArchivos::UneArchivo(const QString& nombre) {
    const QString fuente1 = Utilidades::AgregaBarra(e_.origen1) + nombre, fuente2 = Utilidades::AgregaBarra(e_.origen2) + nombre,
                  salida = carpetaDestino_ + nombre;
    for (const QString& ruta : {fuente1, fuente2, salida}) {
        const QString motivo = MotivoNoCabeEnComandos(ruta);
        if (motivo.isEmpty()) continue;
        s_.dialogos.MsgBox(QStringLiteral("No se puede unir \"") + ruta + QStringLiteral("\": su nombre ") + motivo + QLatin1Char('.'),
                           estilo::Exclamation, QStringLiteral("Aviso"));
        return false;
    }
    // A destination that is one of the sources (the files joined in place) is the source itself.
    const bool esFuente = MismoArchivo(salida, fuente1) || MismoArchivo(salida, fuente2);
    const QFileInfo previo(salida);
    const QString queda = !esFuente && (previo.exists() || previo.isSymLink())
        ? QStringLiteral("; queda en el destino el %1 de una unión anterior").arg(nombre)
        : QString();
    // A source that is not there is no merge; and Windows' copy, joining a file onto itself
    // without its partner, would still append its end mark to the source.
    const auto falta = [&] {
        return !QFileInfo(fuente1).isFile() ? fuente1 : !QFileInfo(fuente2).isFile() ? fuente2 : QString();
    };
    if (!falta().isEmpty()) {
        NoSePudoUnir(nombre, QStringLiteral("falta ") + falta(), queda);
        return false;
    }
    EscribeArchivoComandos(cmd_, {QStringLiteral("copy ") + CitaRutaComando(fuente1) + QStringLiteral(" + ") + CitaRutaComando(fuente2) +
                                  QLatin1Char(' ') + CitaRutaComando(salida)});
    // What stands in the destination must come from this merge: a file of an earlier one is set
    // aside, never taken for its result, and comes back when this one cannot be made.
    Anterior anterior(salida, esFuente);
    if (QString motivo; !anterior.Aparta(motivo)) {
        NoSePudoUnir(nombre, motivo);
        return false;
    }
    // A copy that failed says why (the interpreter's own answer); one that went through must
    // have left its result, from both sources: a copy short of one is no merge, even where the
    // interpreter writes what it found.
    QString error;
    const bool corrio = s_.ejecuta(cmd_, error);
    if (corrio && ModGlobal::ExisteArchivo(CitaRutaComando(salida)) && QFileInfo(fuente1).isFile() && QFileInfo(fuente2).isFile()) {
        anterior.Confirma();
        return true;
    }
    const bool habia = anterior.Habia();
    anterior.Deshace();
    const QString faltante = falta();
    NoSePudoUnir(nombre,
                 !faltante.isEmpty() ? QStringLiteral("falta ") + faltante
                 : !corrio           ? error
                                     : QStringLiteral("no se escribió ") + salida,
                 habia ? queda : QString());
    return false;
}

ResultadoUnion UnionArchivos::Une() {
    ResultadoUnion r;
    if (e_.destino.isEmpty()) {
        s_.dialogos.MsgBox(QStringLiteral("Debe seleccionar el destino"), estilo::Information, QStringLiteral("Aviso"));
        return r;
    }
    for (const QString& origen : {e_.origen1, e_.origen2}) {
        if (QFileInfo(origen).isDir()) continue;
        s_.dialogos.MsgBox(QStringLiteral("No existe la carpeta de origen \"") + origen + QStringLiteral("\""), estilo::Exclamation,
                           QStringLiteral("Aviso"));
        return r;
    }
    // A destination that cannot be made (a file of that name, a link to nothing, a folder
    // without permission) merges nothing: said once, with its reason.
    if (const QString error = CreaCarpeta(e_.destino); !error.isEmpty()) {
        s_.dialogos.MsgBox(error, estilo::Exclamation, QStringLiteral("Aviso"));
        return r;
    }
    carpetaDestino_ = Utilidades::AgregaBarra(e_.destino);
    cmd_ = carpetaDestino_ + QStringLiteral("UNIR.CMD");
    QStringList nombres;
    qsizetype i = 0;
    QString nombre;
    // Counted as tried once taken from the list: a step answered again or passed over is still
    // one file.
    const auto cadaArchivo = PasoMientras([&] { return i < nombres.size(); },
                                          {[&] {
                                               nombre = nombres[i++];
                                               if (!nombre.trimmed().isEmpty()) ++r.intentados;
                                           },
                                           [&] {
                                               if (!nombre.trimmed().isEmpty() && UneArchivo(nombre)) ++r.unidos;
                                           }},
                                          s_.responde);
    EjecutaPasos({[&] { nombres = ArchivosTxt(e_.origen1); },
                  cadaArchivo,
                  [&] {
                      // The files of the second folder without a namesake in the first are not
                      // merged either: each is told, as a missing partner is.
                      for (const QString& solo : ArchivosTxt(e_.origen2)) {
                          const QString primero = Utilidades::AgregaBarra(e_.origen1) + solo;
                          if (QFileInfo(primero).isFile()) continue;
                          ++r.intentados;
                          NoSePudoUnir(solo, QStringLiteral("falta ") + primero);
                      }
                  },
                  [&] {
                      // Names the system cannot give as text are left out of every listing;
                      // each is told, once, with the folders it is in.
                      QStringList vistos;
                      for (const QString& carpeta : {e_.origen1, e_.origen2})
                          for (const QString& ilegible : NombresIlegibles(carpeta)) {
                              if (!ilegible.endsWith(QLatin1String(".TXT"), Qt::CaseInsensitive) || vistos.contains(ilegible)) continue;
                              vistos << ilegible;
                              ++r.intentados;
                              s_.dialogos.MsgBox(QStringLiteral("No se puede unir \"%1\" (en %2): su nombre no está escrito en la "
                                                                "codificación de este sistema. Cámbiele el nombre para unirlo.")
                                                     .arg(ilegible, QDir::toNativeSeparators(carpeta)),
                                                 estilo::Exclamation, QStringLiteral("Aviso"));
                          }
                  },
                  [&] {
                      // The end tells whether everything was merged: each file that was not
                      // had its box, and a merge that did nothing is no plain "Finalizado".
                      if (r.unidos == r.intentados)
                          s_.dialogos.MsgBox(QStringLiteral("Finalizado"), estilo::OK, {});
                      else
                          s_.dialogos.MsgBox(QStringLiteral("Finalizado con errores: se unieron %1 de %2 archivos.").arg(r.unidos).arg(r.intentados),
                                             estilo::Exclamation, {});
                  }},
                 s_.responde);
    return r;
}

}  // namespace kv
