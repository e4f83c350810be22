#pragma once

#include "db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QAbstractItemView;
class QWidget;

namespace db
{

class ModelloTabella;

// A data control: a database file and a record source (table name or
// SELECT text), a recordset with a current row, the widgets bound to
// fields of that row and a table model for grids. The database stays open
// from Refresh until the control is destroyed or refreshed again.
//
//     db::DataControl dati;
//     dati.SetDatabaseName(progetto.NomeFileLavoro());
//     dati.SetRecordSource("SELECT * FROM DatiZone ORDER BY Zona");
//     dati.Refresh();
//     dati.Associa(ui->txtDescrizione, "Descrizione");
//     dati.CollegaVista(ui->grdElencoZone);      // the grid follows the current row
//     ...
//     dati.UpdateRecord();                       // the user's edits into the row
class DataControl : public QObject, private OsservatoreRecordset
{
    Q_OBJECT
public:
    using Formato = std::function<QString(const QVariant&)>;

    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    void SetDatabaseName(const QString& percorso) { nomeDatabase_ = percorso; }
    QString DatabaseName() const { return nomeDatabase_; }
    // A table name or SELECT text; `valori` are bound to its "?" placeholders.
    void SetRecordSource(const QString& origine, const QVariantList& valori = {});
    QString RecordSource() const { return origine_; }
    void SetReadOnly(bool solaLettura) { solaLettura_ = solaLettura; }

    // Opens the database (again) and runs the record source; the first row
    // becomes current and the bound widgets show it. Throws platform::Errore.
    void Refresh();
    bool Aperto() const { return rs_ != nullptr; }

    // The recordset of the last Refresh; moving it moves the grids and the
    // bound widgets. Throws when the control has not been refreshed.
    Recordset& Rs();
    Database& Db();

    // 0-based current row, -1 when there is none.
    int RigaCorrente() const;
    void ImpostaRigaCorrente(int riga);

    // Binds a QLineEdit, QLabel, QCheckBox, QComboBox, QPlainTextEdit or
    // QTextEdit to a field of the current row. `formato` turns the stored
    // value into the shown text (default: the plain value, "" for Null).
    void Associa(QWidget* controllo, const QString& campo, Formato formato = {});
    // Writes into the current row the bound widgets changed since they were
    // last read (their pending edits), leaving the other fields as they are;
    // a value shown with RicordaValore is written whole (db/ValoreMostrato.h).
    // A text its field cannot store raises ValoreRifiutato and writes none.
    void UpdateRecord();
    // Whether a bound widget was changed since it was last read (a pending
    // edit); false for a widget that is not bound.
    bool ControlloModificato(const QWidget* controllo) const;
    // Shows the current row's value again in one bound widget, dropping its
    // pending edit.
    void RipristinaControllo(QWidget* controllo);
    // Reads the current row again from the file and shows its values in
    // every bound widget (after another path wrote into the row).
    void UpdateControls();

    // The model for grids; columns are the record source's fields.
    ModelloTabella* Modello();
    // Shows the model in a view and keeps the view's current row and the
    // control's current row together.
    void CollegaVista(QAbstractItemView* vista);

signals:
    // The current row changed (moved, refreshed, added or deleted).
    void RigaCambiata();
    // A row's values changed (an update through the control or its grid).
    void RigaAggiornata(int riga);
    // The rows were read again.
    void Aggiornato();

private:
    struct Legame {
        QPointer<QWidget> controllo;
        QString campo;
        Formato formato;
        QString letto; // what the widget showed when last read
    };
    void PosizioneCambiata() override;
    void RigaModificata(int riga) override;
    void RigheCambiate() override;
    void MostraControlli();
    void MostraLegame(Legame& l);
    static void MostraIn(QWidget* controllo, const QString& testo, const QVariant& valore);

    QString nomeDatabase_;
    QString origine_;
    QVariantList valori_;
    bool solaLettura_ = false;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Recordset> rs_;
    QVector<Legame> legami_;
    ModelloTabella* modello_ = nullptr;
    bool inAggiornamento_ = false;
};

} // namespace db
