#pragma once

#include "platform/Descrittore.h"

#include <QString>

class QPrinter;

namespace reports
{

// True when the file is a whole PDF document: its header, its trailer at
// the end, and every object its cross-reference table lists where it says.
// A file cut short or with a hole (a full disk, a failed write) is not.
bool PdfIntero(const QString& percorso);

// A print into a PDF file goes to a file of its own beside the target and
// takes the target's name only once it is whole. Other printers are left
// alone. The temporary file is removed unless Conferma succeeded.
class StampaSuFile
{
public:
    explicit StampaSuFile(QPrinter& stampante);
    ~StampaSuFile();
    StampaSuFile(const StampaSuFile&) = delete;
    StampaSuFile& operator=(const StampaSuFile&) = delete;

    // The printed file checked whole and renamed to the target; otherwise
    // it is removed and platform::Errore says why, naming the target.
    void Conferma();

    // Test hook: the next PDF printed keeps only its first `byte` bytes, as
    // on a disk with that much room left (a negative value ends it).
    static void SimulaDiscoPieno(qint64 byte);

private:
    QString destinazione_, temporaneo_;
    platform::Descrittore tenuta_; // the temporary file, held while it is printed
};

} // namespace reports
