/*
 * Fake versions of the project's extension interfaces, plus an installer that registers a factory
 * for each, so that project windows built during a test get these fakes instead of the real
 * subsystems. Every fake keeps a reference to the one Registro owned by Installati, so that object
 * must outlive every window that built fakes through it. Tests read registro.chiamate, often
 * filtered by a subsystem's prefix, to check which calls a window made and with which arguments.
 */
#pragma once

#include "network/TrattiDalNodo.h"
#include "platform/Errore.h"
#include "project/EstensioneCanvas.h"
#include "project/EstensioneDimensionamento.h"
#include "project/EstensioneRete.h"
#include "project/EstensioneStampe.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "project/EstensioneUSP.h"
#include "project/RegistroEstensioni.h"

#include <QStringList>
#include <array>
#include <gtest/gtest.h>
#include <memory>

// Fake design subsystems: each records the calls it receives, as text, in
// one log shared by the test, tagged with the subsystem's name. Results are
// made from the arguments so that a test can tell they came through.
namespace finti
{

struct Registro {
    // Calls in the order they were received; each entry is the subsystem's prefix word followed by
    // the call and its arguments.
    QStringList chiamate;
    void Nota(const QString& s) { chiamate << s; }
};

// Shortest decimal form of a double, so 2.0 is logged as 2 and 0.5 as 0.5.
inline QString N(double v)
{
    return QString::number(v);
}

class Canvas : public project::EstensioneCanvas
{
public:
    explicit Canvas(Registro& r) : r_(r) {}
    void DBC_MouseDown(int b, int s, double x, double y) override
    {
        r_.Nota(QStringLiteral("canvas down %1 %2 %3 %4").arg(b).arg(s).arg(N(x), N(y)));
    }
    void DBC_MouseUp(int b, int s, double x, double y) override
    {
        r_.Nota(QStringLiteral("canvas up %1 %2 %3 %4").arg(b).arg(s).arg(N(x), N(y)));
    }
    void DBC_MouseMove(int b, int s, double x, double y) override
    {
        r_.Nota(QStringLiteral("canvas move %1 %2 %3 %4").arg(b).arg(s).arg(N(x), N(y)));
    }
    void Comando(const QString& voce) override { r_.Nota("canvas " + voce); }
    void mnPan_Click() override { r_.Nota("canvas pan"); }
    bool DefinisciSottozone(qint32 z, qint32 c, const QString& id, qint16 o) override
    {
        r_.Nota(QStringLiteral("canvas sottozone %1 %2 %3 %4").arg(z).arg(c).arg(id).arg(o));
        // Succeeds only when o is 1, so a test can steer the result through the argument.
        return o == 1;
    }
    // Leaves nome unchanged and always reports success, as if the user had confirmed the current
    // file.
    bool ScegliFileSfondo(QString& nome, bool vettoriale) override
    {
        r_.Nota(QStringLiteral("canvas sfondo %1 %2").arg(nome).arg(vettoriale));
        return true;
    }

private:
    Registro& r_;
};

class Strisce : public project::EstensioneStrisce
{
public:
    explicit Strisce(Registro& r) : r_(r) {}
    void RicalcolaRese(bool c) override { r_.Nota(QStringLiteral("strisce rese %1").arg(c)); }
    void Comando(const QString& voce) override { r_.Nota("strisce " + voce); }

private:
    Registro& r_;
};

class Tubi : public project::EstensioneTubi
{
public:
    explicit Tubi(Registro& r) : r_(r) {}
    void Comando(const QString& voce) override { r_.Nota("tubi " + voce); }
    void tlbFunzioniTubi_BtnClick(qint16 i, const QString& k) override
    {
        r_.Nota(QStringLiteral("tubi barra %1 %2").arg(i).arg(k));
    }
    QString ControllaTipoAttacco(const QString& id) override
    {
        r_.Nota("tubi attacco " + id);
        // The result carries the id, so a test can see that it came back from this fake.
        return "codice " + id;
    }

private:
    Registro& r_;
};

class Rete : public project::EstensioneRete
{
public:
    explicit Rete(Registro& r) : r_(r)
    {
        // Five empty node roots, one for each position that TrattiRete accepts; at() throws
        // std::out_of_range for any other pos.
        for (auto& radice : radici_)
            radice = std::make_shared<network::TrattiDalNodo>();
    }
    void tlbCalcoli_BtnClick(qint16 i, const QString& k) override
    {
        r_.Nota(QStringLiteral("rete barra %1 %2").arg(i).arg(k));
    }
    std::shared_ptr<network::TrattiDalNodo> TrattiRete(int pos) override
    {
        return radici_.at(size_t(pos));
    }
    void SalvaAnalisiReti() override { r_.Nota("rete salva"); }
    void CaricaAnalisiReti() override { r_.Nota("rete carica"); }
    void RilasciaReti() override
    {
        r_.Nota("rete rilascia");
        // After the release every root is null, so TrattiRete returns an empty pointer from then
        // on.
        radici_ = {};
    }
    bool CancellaTrattoDiTubo(const QString& a, const QString& b) override
    {
        r_.Nota(QStringLiteral("rete cancella %1 %2").arg(a, b));
        // Succeeds only when the second end is empty.
        return b.isEmpty();
    }
    void CancellaNumerazione(qint16 q) override
    {
        r_.Nota(QStringLiteral("rete numeri %1").arg(q));
    }
    double CalcolaContH2O() override
    {
        r_.Nota("rete acqua");
        return 12.5;
    }
    bool ControllaPortataPerTubo(double g, bool m, bool& eccessiva) override
    {
        r_.Nota(QStringLiteral("rete portata %1 %2").arg(N(g)).arg(m));
        // A flow above 600 is excessive: 700 sets eccessiva and returns false, while 600 itself
        // passes.
        eccessiva = g > 600;
        return g <= 600;
    }

private:
    Registro& r_;
    std::array<std::shared_ptr<network::TrattiDalNodo>, 5> radici_;
};

class USP : public project::EstensioneUSP
{
public:
    explicit USP(Registro& r) : r_(r) {}
    void Comando(const QString& voce) override { r_.Nota("usp " + voce); }
    void tlbFunzioniUSP_BtnClick(qint16 i, const QString& k) override
    {
        r_.Nota(QStringLiteral("usp barra %1 %2").arg(i).arg(k));
    }
    bool CalcolaPortataDpUSP(qint32 id, double t, double& portata, double& dp, double& resa,
                             double& acqua, double& aria) override
    {
        r_.Nota(QStringLiteral("usp calcola %1 %2").arg(id).arg(N(t)));
        // The outputs echo the inputs: id 7 and t 45 give portata 7 and dp 45, and the other three
        // are set to 1.
        portata = id;
        dp = t;
        resa = acqua = aria = 1;
        return true;
    }

private:
    Registro& r_;
};

class Stampe : public project::EstensioneStampe
{
public:
    explicit Stampe(Registro& r) : r_(r) {}
    void StampaRelazioni() override
    {
        r_.Nota("stampe stampa");
        // The call is logged before the throw, so a failed print still appears in the log.
        if (fallisci)
            throw platform::Errore(platform::codici::ChiamataNonValida, "printer");
    }
    QString FormattaNomeCalid(const QString& n, qint16 t) override
    {
        r_.Nota(QStringLiteral("stampe calid %1 %2").arg(n).arg(t));
        return n + "/calid";
    }
    QString FormattaNomeUSP(const QString& n, qint16 t) override
    {
        r_.Nota(QStringLiteral("stampe usp %1 %2").arg(n).arg(t));
        return n + "/usp";
    }
    bool fallisci = false;

private:
    Registro& r_;
};

// Installs the fakes for the test's lifetime, all logging into registro,
// and removes every factory afterwards.
class Installati
{
public:
    // One factory per interface, except EstensioneDimensionamento, which is never installed here
    // but is still removed by DisinstallaTutti.
    Installati()
    {
        Installa<project::EstensioneCanvas, Canvas>();
        Installa<project::EstensioneStrisce, Strisce>();
        Installa<project::EstensioneTubi, Tubi>();
        Installa<project::EstensioneRete, Rete>();
        Installa<project::EstensioneUSP, USP>();
        Installa<project::EstensioneStampe, Stampe>();
    }
    ~Installati() { DisinstallaTutti(); }

    // Static, so a fixture can clear factories left by another test without owning an Installati.
    static void DisinstallaTutti()
    {
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
        project::DisinstallaEstensione<project::EstensioneCanvas>();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
        project::DisinstallaEstensione<project::EstensioneRete>();
        project::DisinstallaEstensione<project::EstensioneUSP>();
        project::DisinstallaEstensione<project::EstensioneStampe>();
    }

    Registro registro;

private:
    template <class Interfaccia, class Finto> void Installa()
    {
        // The factory ignores the project it is given and captures this, so every fake it builds
        // logs into this object's registro.
        project::InstallaEstensione<Interfaccia>(
            [this](project::mProgetto&) { return std::make_unique<Finto>(registro); });
    }
};

} // namespace finti
