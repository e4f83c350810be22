#pragma once

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class QPushButton;
class QMouseEvent;

namespace buttonbar
{

class FacciaPulsante;
class DidascaliaPulsante;

// Designed geometry is in twips; 15 twips make one pixel at 96 dpi.
constexpr int Px(int twips)
{
    return (twips * 2 + 15) / 30;
}

// The core shared by the two button bars: a title button, faces and
// captions indexed from 0, hover tracking with an emulated pointer
// capture, enabled state, the click at press time and the persisted
// properties. The layout, the hot area of a button, the frame and the
// press are the variant's own.
class BarraPulsanti : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int NumBottoni READ NumBottoniProp WRITE SetNumBottoniProp)
    Q_PROPERTY(QString CaptionTitle READ CaptionTitle WRITE SetCaptionTitle)
    Q_PROPERTY(QString CaptionToolTip READ CaptionToolTip WRITE SetCaptionToolTip)
    Q_PROPERTY(bool BottoneAbilitato READ ValoreBottoneAbilitato WRITE SetValoreBottoneAbilitato)
    Q_PROPERTY(int CaptionMousePinter READ CaptionMousePinterProp WRITE SetCaptionMousePinterProp)

public:
    // Hovered index when no button is hovered.
    static constexpr qint16 NessunPulsante = 99;
    // Encoding of the system colour "application workspace", the default background.
    static constexpr quint32 ColoreSistemaAreaLavoro = 0x8000000C;

    ~BarraPulsanti() override;

    bool Enabled() const;
    void SetEnabled(bool v);

    // Lays the bar out again (captions are measured) and repaints it.
    void Refresh();

    qint16 NumBottoni() const { return numBottoni_; }
    // Stores the count and rebuilds buttons 0..n, all blank.
    void SetNumBottoni(qint16 n);

    QString CaptionTitle() const;
    void SetCaptionTitle(const QString& testo);
    QString CaptionToolTip() const;
    void SetCaptionToolTip(const QString& testo);

    // Whether button Indice takes input; false for an index out of range.
    bool BottoneAbilitato(qint16 Indice) const;
    // Swaps picture and caption colour; an index out of range is ignored.
    void SetBottoneAbilitato(qint16 Indice, bool v);

    // Mouse-pointer shape of the title button (0 default, 1 arrow, 2 cross,
    // 3 I-beam, 5/15 size all, 6-9 sizes, 10 up arrow, 11 hourglass,
    // 12 no drop, 13 arrow and hourglass, 14 arrow and question mark).
    qint16 CaptionMousePinter() const { return puntatoreTitolo_; }
    void SetCaptionMousePinter(qint16 forma);

    quint32 BackColor() const { return coloreSfondo_; }
    void SetBackColor(quint32 colore);

    // The bar's lone persisted Boolean saved under "BottoneAbilitato"; nothing reads it.
    bool ValoreBottoneAbilitato() const { return valoreAbilitato_; }
    void SetValoreBottoneAbilitato(bool v);

    // Persisted properties in their fixed order; values equal to their
    // default are left out.
    using ProprietaSalvate = QList<QPair<QString, QVariant>>;
    ProprietaSalvate SalvaProprieta() const;
    // Restores in the fixed order; a missing key takes its default. The
    // count is stored without creating buttons.
    void RipristinaProprieta(const QVariantMap& valori);

    // True when the file exists and is not empty (resource paths too).
    static bool EsisteFileBarra(const QString& percorso);

    // Parts of the bar, for hosts and tests.
    int UltimoIndice() const { return static_cast<int>(facce_.size()) - 1; }
    FacciaPulsante* Faccia(int i) const;
    DidascaliaPulsante* Didascalia(int i) const;
    QPushButton* PulsanteTitolo() const { return titolo_; }
    qint16 IndiceEvidenziato() const { return evidenziato_; }
    // Face holding the emulated pointer capture, -1 for none.
    int IndiceCattura() const { return cattura_; }

signals:
    // A mouse button went down on an enabled button.
    void BtnClick(qint16 Indexbtn, const QString& chiave);
    // The pointer moved over the bar's own background (twips, buttons and
    // shift state coded 1 left / 2 right / 4 middle and 1 shift / 2 ctrl / 4 alt).
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void CaptionClick();
    // Every property set, under the property's name.
    void ProprietaCambiata(const QString& nome);

protected:
    BarraPulsanti(QSize faccia, bool captionAcapo, int altezzaDidascalia, QWidget* parent);

    bool IndiceValido(int i) const { return i >= 0 && i < facce_.size(); }
    // Index accepted by the add operations: 0..NumBottoni with an existing face.
    bool IndiceAggiungibile(qint16 Indice) const;
    // Picture, texts and key of button i; false when a step failed.
    bool ImpostaPulsante(qint16 i, const QString& Titolo, const QString& tooltip,
                         const QPixmap& immagine, const QPixmap& immagineDis,
                         const QString& chiave);
    // The same with the pictures read from files; a missing file gives no picture.
    bool ImpostaPulsanteDaFile(qint16 i, const QString& Titolo, const QString& tooltip,
                               const QString& immagine, const QString& immagineDis,
                               const QString& chiave);

    // Rebuilds the buttons (when ricrea) and lays the bar out.
    void CancellaBottoni(bool ricrea);

    // Hover tracking for face i at p (face coordinates).
    void MovimentoFaccia(int i, QPoint p);
    // Erases the frame, releases the capture, no button hovered.
    void Sgancia();
    void Cattura(int i);
    void RilasciaCattura() { cattura_ = -1; }
    void EmettiClick(int i);

    QColor ColoreSfondo() const;
    int AltezzaTitolo() const;
    void DisponiTitolo();

    virtual void Disponi() = 0;
    // Face or the band of its caption, in face coordinates.
    virtual bool DentroArea(int i, QPoint p) const = 0;
    // A mouse button went down on the enabled face i.
    virtual void Premi(int i) = 0;
    // Draws or erases the hover frame of button i.
    void Incornicia(int i, bool v);

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void leaveEvent(QEvent*) override;
    void hideEvent(QHideEvent*) override;
    void changeEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    QList<FacciaPulsante*> facce_;
    QList<DidascaliaPulsante*> didascalie_;

private:
    friend class FacciaPulsante;
    friend class DidascaliaPulsante;

    int NumBottoniProp() const { return numBottoni_; }
    void SetNumBottoniProp(int n) { SetNumBottoni(static_cast<qint16>(n)); }
    int CaptionMousePinterProp() const { return puntatoreTitolo_; }
    void SetCaptionMousePinterProp(int f) { SetCaptionMousePinter(static_cast<qint16>(f)); }

    FacciaPulsante* NuovaFaccia(int i);
    DidascaliaPulsante* NuovaDidascalia(int i);
    void ApplicaPuntatoreTitolo();

    // Pointer input reported by faces, captions, the title and the bar itself.
    void Movimento(QWidget* sorgente, QMouseEvent* e);
    void Pressione(QWidget* sorgente, QMouseEvent* e);
    void Rilascio(QWidget* sorgente, QMouseEvent* e);

    QSize faccia_;
    bool captionAcapo_;
    int altezzaDidascalia_;
    QPushButton* titolo_;
    qint16 numBottoni_ = 0;
    qint16 evidenziato_ = NessunPulsante;
    int cattura_ = -1;
    qint16 puntatoreTitolo_ = 0;
    quint32 coloreSfondo_ = ColoreSistemaAreaLavoro;
    bool valoreAbilitato_ = false;
};

} // namespace buttonbar
