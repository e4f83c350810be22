#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace project
{
class mProgetto;
}

namespace reports
{

// What the drawing is saved as: DXF, or the view as a BMP, PNG or JPEG picture.
enum class TipoFileDisegno { Dxf, Bitmap, Png, Jpeg };

// The save dialog's answer: the path ("" when cancelled) and the kind of
// file of the filter chosen.
struct FileDisegno {
    QString percorso;
    TipoFileDisegno tipo = TipoFileDisegno::Dxf;
};

// Asks for the drawing file: DXF, bitmap, PNG and JPEG filters, the project
// folder, the project's name proposed, overwrite confirmed.
FileDisegno ChiediFileDisegno(project::mProgetto& progetto, QWidget* finestra);
// Tests install their own answer (nullptr gives back the file dialog).
using SceltaFileDisegno = std::function<FileDisegno(const QString& cartella, const QString& nome)>;
void ImpostaSceltaFileDisegno(SceltaFileDisegno scelta);

// The Save command of the print dialog: asks for the file, then writes the
// view as a picture or the drawing as DXF. The kind is the name's suffix
// (".dxf", ".bmp", ".png", ".jpg" or ".jpeg", in any case), or the filter's
// when the name has none; another suffix is refused with a message. A
// failure, whatever it is, says why and leaves nothing under the name;
// success says "Saved".
void SalvaDisegno(project::mProgetto& progetto, QWidget* finestra);
// The same once the file is known (what SalvaDisegno does after the dialog).
void SalvaFileDisegno(project::mProgetto& progetto, const FileDisegno& file);

// The current view of the drawing as a picture file in the format Qt names
// ("BMP", "PNG", "JPG"; the clipboard is not touched). Throws
// platform::Errore when it cannot be written.
void EsportaBitmap(project::mProgetto& progetto, const QString& percorso,
                   const char* formato = "BMP");

} // namespace reports
