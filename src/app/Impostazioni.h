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
    // The start-up left the settings file as it is (it cannot be read, or
    // is damaged and may not be replaced) and told so: the closing does not
    // tell it again.
    bool IniLasciato = false;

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
// file that cannot be read (or is no regular file) is told once with its
// cause, in Italian then English, and the defaults are used. A damaged file
// is told once, kept aside (its bytes copied beside a symbolic link, which
// stays), and replaced by a clean one; one that is read-only is left as it
// is, told as one that cannot be read.
void LeggiINI();
// Writes the globals back (all but TIPO). Returns false, and why in
// *motivo (the file and the system's cause), when the file cannot be
// written, is read-only, or exists but cannot be read (it is then left as
// it was, and the changes are lost). A file damaged meanwhile is kept
// aside first, or left when it is read-only.
bool ScriviINI(QString* motivo = nullptr);
// The write of the program's end: a failure is told with its cause, unless
// the start-up told already that the file is left as it is.
void ScriviINIAllaChiusura();

} // namespace app
