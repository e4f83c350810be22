#pragma once

#include <QString>

namespace app
{

// The private folder a copy of a project is made whole in before the swap
// puts it in place (ScambioProgetto), on the target's own file system (see
// NuovaCartellaAppoggio). It is made only once the source's record names it
// (RegistraCopiaInCorso): a kill leaves no copy that nothing names. It goes
// with what it holds when this object does, unless told otherwise.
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
    void setAutoRemove(bool rimuovi) { rimuovi_ = rimuovi; }

private:
    QString percorso_;
    bool rimuovi_ = true;
};

} // namespace app
