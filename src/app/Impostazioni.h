#pragma once

#include <QString>

namespace app
{

// The settings globals, read once at start-up and written back once at
// the normal end of the program.
struct Impostazioni {
    QString INSTALLAZIONE;
    QString ARCHIVIOTH;
    QString ARCHIVIOUT;
    QString LAVORI;
    QString HELP;
    QString MASTER;
    QString TIPO = QStringLiteral("0"); // edition code; never written back
    bool AUTOOPENWORD = true;
    int LINGUA = 0; // language offset: 0, 1000, ... 9000
    QString RECENTE1, RECENTE2, RECENTE3, RECENTE4;
    QString PROG1, PROG2;
    // The main window's geometry and state as Qt saves them (base64).
    QString GEOMETRIA, STATOFINESTRA;

    QString& Recente(int i); // 0..3 -> RECENTE1..RECENTE4
};

// The one instance for the whole program.
inline Impostazioni IMPOSTAZIONI;

// Name of the settings file and its full path (in the per-user config folder).
inline constexpr const char* NomeFileINI = "Calidorane20.INI";
QString PercorsoINI();

// The default projects folder: the user's data, under the home, never
// beside the program (a rebuilt program folder would take them with it).
QString CartellaLavoriPredefinita();

// True for 0, 1000, ... 9000.
bool LinguaValida(int lingua);

// Fills the globals from the settings file; defaults for missing keys.
// What a closing killed part-way left beside the file is removed first. A
// damaged file is told once, kept aside, and replaced by a clean one.
void LeggiINI();
// Writes the globals back (all but TIPO). Returns false, and why in
// *motivo (the file and the system's cause), when the file cannot be
// written, is read-only, or exists but cannot be read (it is then left as
// it was, and the changes are lost). A file damaged meanwhile is kept
// aside first.
bool ScriviINI(QString* motivo = nullptr);
// The write of the program's end: a failure is told with its cause.
void ScriviINIAllaChiusura();

} // namespace app
