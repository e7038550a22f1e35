#pragma once
// A small command language written as JSON: a script is an array whose texts are copied
// to the output and whose objects are command lists ({"get": {"name": "x"}}, "set", "if",
// "switch", "input", "alert", "return"). Commands nest through their members; named
// variables live as long as the object. Questions and messages go through the dialog seam.
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/json/json.h"

#include <QString>

namespace kv {

class cJSONScript {
public:
    explicit cJSONScript(Dialogos& dialogos = Dlg()) : dlg_(dialogos) {}

    // The output of a whole script. A script that does not read cleanly is not run: its
    // errors are shown in a "Parser Error" box and the result is empty. A root object is
    // run as one command list. A command whose value is neither a text nor an object
    // raises error 424.
    QString Eval(const QString& sJSON);
    // The output of one value: plain values give their text, arrays the joined outputs
    // of their elements, objects run as command lists. Past 41 nested levels the result
    // is "ERROR: Nesting level exceeded.".
    QString ExecCommand(const ValorJSON& obj);

private:
    QString EjecutaComandos(const Diccionario& comandos);

    Dialogos& dlg_;
    Diccionario variables_;  // name -> text
    int anidamiento_ = 0;
};

}  // namespace kv
