#pragma once

#include <QString>
#include <QStringList>

namespace app
{

// The private folder a copy of a project is made whole in before the swap
// puts it in place (ScambioProgetto), on the target's own file system (see
// NuovaCartellaAppoggio). It is made only once the source's record names it
// (RegistraCopiaInCorso): a kill leaves no copy that nothing names. When
// this object goes, so does the folder with what it holds, unless a swap's
// journal still names it, and then the record.
class Appoggio
{
public:
    // `sorgente`: the folder that keeps the record (the source of a
    // save-as, the target itself for a new project). A folder that cannot
    // be made is raised with the system's cause.
    Appoggio(const QString& sorgente, const QString& destinazione);
    ~Appoggio();
    Appoggio(const Appoggio&) = delete;
    Appoggio& operator=(const Appoggio&) = delete;

    const QString& path() const { return percorso_; }
    // The copy's files (`file`, all in the folder) take the place of the
    // project files in the target; `nuovo`: the copy is a new project. A
    // swap that fails is raised; the folder then stays only while the
    // swap's journal names it (the target's next opening settles it).
    void Scambia(const QStringList& file, bool nuovo);

private:
    QString sorgente_;
    QString destinazione_;
    QString percorso_;
    bool rimuovi_ = true;
};

} // namespace app
