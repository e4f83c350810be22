#pragma once

#include "CanvasFixture.h"
#include "canvas/Modale.h"

#include <QDialog>
#include <functional>

// The canvas fixture with scripted modal dialogs and file choices: each
// dialog the commands open takes the next script (for the dialog's type),
// which works its controls and returns how it closed; a dialog or file
// choice without a script fails the test.
class ComandiFixture : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        canvas::Modale::ImpostaDialogo([this](QDialog& d) {
            dialoghiAperti << d.objectName();
            if (dialoghi.empty()) {
                ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            auto script = std::move(dialoghi.front());
            dialoghi.pop_front();
            return script(d);
        });
        canvas::Modale::ImpostaSceltaFile(
            [this](QWidget*, const QString& titolo, const QString& filtri, const QString&) {
                titoliFile << titolo;
                filtriFile << filtri;
                if (file.empty()) {
                    ADD_FAILURE() << "unexpected file choice " << titolo.toStdString();
                    return QString();
                }
                const QString f = file.front();
                file.pop_front();
                return f;
            });
    }
    void TearDown() override
    {
        canvas::Modale::ImpostaDialogo(nullptr);
        canvas::Modale::ImpostaSceltaFile(nullptr);
        CanvasFixture::TearDown();
    }

    // The next dialog, of type D: `lavora` works it (and may close it).
    template <class D> void Dialogo(std::function<void(D&)> lavora)
    {
        dialoghi.push_back([lavora](QDialog& d) {
            auto* dd = dynamic_cast<D*>(&d);
            if (!dd) {
                ADD_FAILURE() << "another dialog: " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            lavora(*dd);
            return dd->result();
        });
    }
    // The next file choice answers `f` ("" cancels).
    void File(const QString& f) { file.push_back(f); }

    // The fields of every record of an entity, "field=value" joined by ';'.
    QStringList Records(const QString& nomeDB, const QString& id, const QStringList& campi,
                        const QString& sezione = "E")
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        QStringList r;
        for (dbc.DbcCerca(sezione + id);
             !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == sezione; dbc.DbcAvanza(1)) {
            if (dbc.DbcLeggiCampo("ID").trimmed() != id)
                continue;
            QStringList v;
            for (const QString& c : campi)
                v << QString::number(dbc.DbcLeggiCampo(c).trimmed().toDouble());
            r << v.join(',');
        }
        dbc.DbcSelezionaDatabase(QString());
        return r;
    }

    std::deque<std::function<int(QDialog&)>> dialoghi;
    std::deque<QString> file;
    QStringList dialoghiAperti, titoliFile, filtriFile;
};
