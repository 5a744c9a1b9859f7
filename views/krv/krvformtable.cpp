// The table page of TKrvForm: the trigram cell text and the base text of the KRV model,
// edited by picking a cell and double-clicking a relation name, saved to their files, and
// the trigram stage of the window's result recomputed with a chosen model.

#include "views/krv/krvform.h"

#include "core/krv/krv_compute.h"

#include "core/krv/krv_tables.h"
#include "platform/shell/childwindow.h"
#include "views/krv/krvtablememo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The page's own words: English as the tables' files and their editor have always said them.
const char* const kTextError = QT_TRANSLATE_NOOP("TKrvForm", "Text error");
// QT_TRANSLATE_NOOP only marks a literal for the translation files and leaves the pointer
// untranslated. tr() runs when the text is shown, so a stored status can be shown again in another
// language.
const char* const kModifyChange = QT_TRANSLATE_NOOP("TKrvForm", "Modify TabChange ");
const char* const kModifyConst = QT_TRANSLATE_NOOP("TKrvForm", "Modify Const");
const char* const kChangeError = QT_TRANSLATE_NOOP("TKrvForm", "TabChange ERROR!");
const char* const kConstError = QT_TRANSLATE_NOOP("TKrvForm", "ConstBase ERROR!");
const char* const kChangeFileError = QT_TRANSLATE_NOOP("TKrvForm", "File TabChange ERROR!");
const char* const kConstFileError = QT_TRANSLATE_NOOP("TKrvForm", "File ConstBase ERROR!");
const char* const kNotWritten = QT_TRANSLATE_NOOP("TKrvForm", "Не удалось записать файл\n%1");

// Six lines of six names, the first digit counting lines and the second columns: for Y the first
// line runs Y11 to Y16 and the last Y61 to Y66. Picking relies on this form, six tokens a line and
// three characters a token.
QStringList namePalette(QChar letter) {
    QStringList lines;
    for (int a = 1; a <= 6; ++a) {
        QStringList row;
        for (int b = 1; b <= 6; ++b)
            row << QStringLiteral("%1%2%3").arg(letter).arg(a).arg(b);
        lines << row.join(QLatin1Char(' '));
    }
    return lines;
}

// One entry per text block, empty lines included and line breaks left out. An entry's index is
// therefore its block number, and the free PickTableToken can turn line and column into a document
// position by adding one per break.
QStringList memoLines(const QPlainTextEdit* memo) {
    QStringList lines;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

// Button ids run from 0 in creation order, so checkedId() can be passed on directly as the model's
// choice. The first button starts checked, which means items must be at least 1. The captions stay
// empty until retranslateTablePage.
QGroupBox* radioGroup(QWidget* parent, const char* name, int items, QButtonGroup*& group) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items; ++i) {
        auto* b = new QRadioButton(box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    group->button(0)->setChecked(true);
    return box;
}

// Merging changes the foreground alone and leaves the rest of the selected text's format as it
// was.
void colour(QTextCursor cursor, const QColor& c) {
    QTextCharFormat f;
    f.setForeground(c);
    cursor.mergeCharFormat(f);
}

} // namespace

QStringList TKrvForm::yangPalette() {
    return namePalette(QLatin1Char('Y'));
}

QStringList TKrvForm::yinPalette() {
    return namePalette(QLatin1Char('I'));
}

// Creates the widgets, their connections and fixed sizes, but no captions, which come from
// retranslateTablePage. The default texts set here stand until FillTablePage replaces them with
// the loaded ones.
void TKrvForm::buildTablePage() {
    auto* grid = new QGridLayout(TabSheet8);
    // The cell text and both palettes share the mouse handlers, and the captured pointer tells
    // them which box was used. MemoBase is made separately because its text is typed in, not
    // picked.
    auto memo = [this](const char* name) {
        auto* m = new KrvTableMemo(TabSheet8);
        m->setObjectName(QString::fromLatin1(name));
        connect(m, &KrvTableMemo::mouseReleased, this, [this, m] { Memo1MouseUp(m); });
        connect(m, &KrvTableMemo::doubleClicked, this, [this, m] { Memo1DblClick(m); });
        return m;
    };
    auto* cells = memo("Memo3");
    Memo3 = cells;
    Memo3->setPlainText(defaultCellText().join(QLatin1Char('\n')));
    Memo3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(cells, &KrvTableMemo::keyDown, this, [this] { Memo3KeyDown(); });
    Memo1 = memo("Memo1");
    Memo1->setPlainText(yangPalette().join(QLatin1Char('\n')));
    Memo1->setReadOnly(true);
    Memo2 = memo("Memo2");
    Memo2->setPlainText(yinPalette().join(QLatin1Char('\n')));
    Memo2->setReadOnly(true);
    auto* base = new KrvTableMemo(TabSheet8);
    base->setObjectName(QStringLiteral("MemoBase"));
    MemoBase = base;
    MemoBase->setPlainText(defaultBaseText().join(QLatin1Char('\n')));
    connect(base, &KrvTableMemo::keyDown, this, [this] { MemoBaseKeyDown(); });

    auto label = [this](const char* name) {
        auto* l = new QLabel(TabSheet8);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label3 = label("Label3");
    Label4 = label("Label4");
    Label5 = label("Label5");
    CheckRead = new QCheckBox(TabSheet8);
    CheckRead->setObjectName(QStringLiteral("CheckRead"));
    connect(CheckRead, &QCheckBox::toggled, this, [this] { CheckReadClick(); });
    TypeBox = radioGroup(TabSheet8, "TypeMC", 2, TypeMC);
    GenderBox = radioGroup(TabSheet8, "CheckGender", 2, CheckGender);
    BtnSetChange = new QPushButton(TabSheet8);
    BtnSetChange->setObjectName(QStringLiteral("BtnSetChange"));
    connect(BtnSetChange, &QPushButton::clicked, this, [this] { BtnSetChangeClick(); });
    BtnSolve = new QPushButton(TabSheet8);
    BtnSolve->setObjectName(QStringLiteral("BtnSolve"));
    connect(BtnSolve, &QPushButton::clicked, this, [this] { BtnSolveClick(); });

    // Palettes beside the cell text, base text and controls on the right. Each text box is as
    // wide as its lines need, so that all twelve cells of a line and every base value show
    // whole; the cell text takes any room left over.
    const int paletteWidth = Memo1->fontMetrics().horizontalAdvance(yangPalette()[0]) + 40;
    // Frame and document margin count on both sides, with 8 pixels to spare. The height below also
    // reserves the horizontal scroll bar, so the bar cannot cover the sixth palette line.
    const int frame = 2 * (Memo1->frameWidth() + int(Memo1->document()->documentMargin())) + 8;
    const int paletteHeight = 6 * Memo1->fontMetrics().lineSpacing() + frame +
                              Memo1->horizontalScrollBar()->sizeHint().height();
    for (QPlainTextEdit* m : {Memo1, Memo2})
        m->setFixedSize(paletteWidth, paletteHeight);
    QStringList widestCells = defaultCellText();
    widestCells << QStringList(12, QStringLiteral("Y66")).join(QLatin1Char(' ')); // a full line
    cells->setPreferredWidthFor(widestCells);
    QStringList widestBase = defaultBaseText();
    widestBase << QStringLiteral("Y_DRUG  -1234.00"); // room for a value a user types in
    MemoBase->setFixedWidth(base->widthFor(widestBase));
    // Status and pick texts come and go: they must not move the boxes when they do.
    // Their height is fixed for Latin and Chinese texts alike.
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5}) {
        // Ignoring the horizontal hint keeps a long status from widening its column, and with it
        // the page's size hint that fitTablePage measures.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const QFontMetrics fm = l->fontMetrics();
        l->setFixedHeight(std::max(fm.height(), fm.boundingRect(QStringLiteral("Xg 文件错误")).height()) + 2);
    }
    auto* palettes = new QVBoxLayout();
    palettes->addWidget(Memo1);
    palettes->addWidget(Memo2);
    palettes->addWidget(Label1);
    palettes->addWidget(Label2);
    palettes->addWidget(Label3);
    palettes->addWidget(CheckRead);
    palettes->addStretch(1);
    auto* controls = new QVBoxLayout();
    controls->addWidget(TypeBox);
    controls->addWidget(GenderBox);
    controls->addWidget(BtnSetChange);
    controls->addWidget(BtnSolve);
    controls->addStretch(1);
    grid->addWidget(Memo3, 0, 0);
    grid->addLayout(palettes, 0, 1);
    grid->addWidget(MemoBase, 0, 2);
    grid->addLayout(controls, 0, 3);
    grid->addWidget(Label4, 1, 0, 1, 2);
    grid->addWidget(Label5, 1, 2, 1, 2);
    grid->setColumnStretch(0, 1);
    // The fit runs on each switch to this page, so a window narrowed in the meantime is widened
    // again.
    connect(Pages, &QStackedWidget::currentChanged, this, [this] {
        if (Pages->currentWidget() == TabSheet8) fitTablePage();
    });
}

// Works on the shortfall, not on a target size: a page hint of 900 against a page width of 700
// adds 200 to the outer window, whose borders and other parts keep their share. It never makes the
// window narrower.
void TKrvForm::fitTablePage() {
    // The page needs more width than the views: it widens the window until a whole line of
    // cells shows, as far as the child area allows.
    const int missing = TabSheet8->sizeHint().width() - TabSheet8->width();
    if (missing <= 0) return;
    QMdiSubWindow* frame = childwindow::frameOf(this);
    // Inside an MDI area the subwindow has to grow, since the form is only its content. A form
    // without such a frame is resized itself.
    QWidget* outer = frame ? static_cast<QWidget*>(frame) : this;
    // A maximized window keeps its state and size, even when the page would like more width.
    if (outer->isMaximized()) return;
    QSize size = outer->size() + QSize(missing, 0);
    if (QMdiArea* area = frame ? frame->mdiArea() : nullptr) {
        const QSize room = area->viewport()->size();
        size.setWidth(std::min(size.width(), room.width()));
        // The position goes in together with the size, as a wider frame at its old place could
        // reach past the edge of the area.
        outer->setGeometry(childwindow::fitInside(room, outer->pos(), size));
    } else {
        outer->resize(size);
    }
}

void TKrvForm::retranslateTablePage() {
    // The model's names stay as the tables' files spell them; the captions translate.
    TypeBox->setTitle(tr("Type"));
    TypeMC->button(0)->setText(tr("Ce-My"));
    TypeMC->button(1)->setText(tr("Trigramm"));
    GenderBox->setTitle(tr("Gender"));
    CheckGender->button(0)->setText(tr("Man"));
    CheckGender->button(1)->setText(tr("Woman"));
    CheckRead->setText(tr("Read Only"));
    BtnSetChange->setText(tr("Save to file"));
    BtnSolve->setText(tr("Solve"));
    // The statuses are translated afresh from their kept source texts, and a null pointer gives an
    // empty label. Label1 to Label3 are left alone because they show the last pick, not a caption.
    Label4->setText(label4Status_ ? tr(label4Status_) : QString());
    Label5->setText(label5Status_ ? tr(label5Status_) : QString());
}

// Keeps the pointer itself, not a copy, so status must be a string that lives as long as the form,
// such as the constants above, or null to clear. Pass Label4 or Label5 only: any other label would
// overwrite Label5's stored status.
void TKrvForm::SetTableStatus(QLabel* label, const char* status) {
    (label == Label4 ? label4Status_ : label5Status_) = status;
    label->setText(status ? tr(status) : QString());
}

// The two halves are judged separately. When the cell table fails to load, the cell box keeps its
// present text and Label4 says so, while a good base table is still shown, and the other way
// round.
void TKrvForm::FillTablePage() {
    SetTableStatus(Label4, nullptr);
    SetTableStatus(Label5, nullptr);
    TTabChange& t = tables();
    t.Load(QStringLiteral("DefaultChange.txt"));
    if (t.changeError == 0)
        Memo3->setPlainText(t.changeLines.join(QLatin1Char('\n')));
    else
        SetTableStatus(Label4, kChangeFileError);
    if (t.constError == 0)
        MemoBase->setPlainText(t.constLines.join(QLatin1Char('\n')));
    else
        SetTableStatus(Label5, kConstFileError);
}

// Each kind of box has its own record, with the enum value as index. A name picked in a palette
// therefore leaves the picked cell in place, and a replacement needs both.
TXYmc& TKrvForm::pickRecord(KrvMemo memo) {
    return XYmc[static_cast<int>(memo)];
}

// Any box other than the two palettes counts as the cell text.
KrvMemo TKrvForm::memoKind(const QPlainTextEdit* memo) const {
    if (memo == Memo1) return KrvMemo::Yang;
    if (memo == Memo2) return KrvMemo::Yin;
    return KrvMemo::Cells;
}

// Qt sends a double-click as press, release, double-click, release. The first release picks the
// token, and the last one is swallowed here: picking again would clear the status that
// ReplaceTableCell has just set.
void TKrvForm::Memo1MouseUp(QPlainTextEdit* memo) {
    if (skipNextMouseUp == 1) {
        skipNextMouseUp = 0;
        return;
    }
    PickTableToken(memo);
}

void TKrvForm::Memo1DblClick(QPlainTextEdit* memo) {
    ReplaceTableCell(memo);
}

// The free function of the same name finds the token from plain lines and the caret. This method
// applies the answer to the box: colours, caret, labels and the stored record.
void TKrvForm::PickTableToken(QPlainTextEdit* memo) {
    const KrvMemo kind = memoKind(memo);
    const QTextCursor caret = memo->textCursor();
    const KrvPick pick = ::PickTableToken(memoLines(memo), caret.blockNumber(),
                                          caret.positionInBlock(), kind);
    Label2->setText(pick.label2);
    // After Stop only the caret position in Label2 has changed; the earlier pick, its colour and
    // the status remain.
    if (pick.outcome == KrvPick::Stop) return;
    SetTableStatus(Label4, nullptr);
    if (pick.outcome == KrvPick::TextError) {
        SetTableStatus(Label4, kTextError);
        return;
    }
    QTextCursor all(memo->document());
    all.select(QTextCursor::Document);
    // Blackening the whole document first leaves one red token at a time. It also removes the
    // magenta of cells replaced earlier.
    colour(all, Qt::black);
    Label3->setText(pick.label3);
    QTextCursor token(memo->document());
    token.setPosition(pick.index);
    // The length comes from the token found, which can be shorter than three characters at the end
    // of a line.
    token.setPosition(pick.index + int(pick.token.size()), QTextCursor::KeepAnchor);
    colour(token, Qt::red);
    storeKrvPick(pickRecord(kind), pick);
    QTextCursor at(memo->document());
    at.setPosition(pick.index);
    memo->setTextCursor(at);
    Label1->setText(pick.label1);
}

// Puts the name last picked in a palette over the cell last picked in Memo3. The first release of
// the same double-click has already stored that name.
void TKrvForm::ReplaceTableCell(QPlainTextEdit* memo) {
    // Set before any return below, because the second release follows the double-click even when
    // nothing is replaced, as in the cell text itself.
    skipNextMouseUp = 1;
    const KrvMemo kind = memoKind(memo);
    if (kind == KrvMemo::Cells) return;
    TXYmc& cell = pickRecord(KrvMemo::Cells);
    const KrvReplace r = ::ReplaceTableCell(kind, pickRecord(kind), cell, Memo3->toPlainText());
    if (r.outcome == KrvReplace::Nothing) return;
    if (r.outcome == KrvReplace::TextError) {
        // The record no longer matches the text, so it is emptied and a cell must be picked again
        // before the next replacement.
        cell = TXYmc{};
        SetTableStatus(Label4, kTextError);
        return;
    }
    QTextCursor c(Memo3->document());
    c.setPosition(r.index);
    c.setPosition(r.index + r.length, QTextCursor::KeepAnchor);
    QTextCharFormat f = c.charFormat();
    f.setForeground(Qt::magenta);
    c.insertText(r.name, f);
    // The record follows the new text at the same position, so another name can replace the same
    // cell at once. If Y12 at 40 becomes I34, the next check looks for I34 at 40; with the old
    // token it would fail.
    cell.token = CHARx(r.name);
    Memo3->setFocus();
    SetTableStatus(Label4, kModifyChange);
}

// The status goes up on the key itself, without comparing the text before and after.
void TKrvForm::Memo3KeyDown() {
    if (!Memo3->isReadOnly()) SetTableStatus(Label4, kModifyChange);
}

void TKrvForm::MemoBaseKeyDown() {
    SetTableStatus(Label5, kModifyConst);
}

// This governs typing. A double-click in a palette writes through a document cursor, which the
// read-only flag does not stop.
void TKrvForm::CheckReadClick() {
    Memo3->setReadOnly(CheckRead->isChecked());
}

// Passes both texts to the shared tables, then writes the two files one after the other, so a
// failure of the first does not keep the second from being tried.
void TKrvForm::BtnSetChangeClick() {
    TTabChange& t = tables();
    t.SetChangeLines(memoLines(Memo3));
    const bool changeSaved = t.SaveChange(QStringLiteral("DefaultChange.txt")) != 0;
    // The path and reason are copied now because the tables hold one of each, and the code below
    // reads the same two members again after the second save.
    const QString changePath = t.path;
    const QString changeWhy = t.writeError;
    t.constLines = memoLines(MemoBase);
    t.ParseConst();
    const bool constSaved = t.SaveConst(QStringLiteral("DefaultConst.txt")) != 0;
    const QString constPath = t.path;
    const QString constWhy = t.writeError;

    SetTableStatus(Label4, nullptr);
    SetTableStatus(Label5, nullptr);
    // The label reports a parse error and a failed write alike, while the message further down is
    // for failed writes only.
    if (t.changeError || !changeSaved) SetTableStatus(Label4, kChangeError);
    if (t.constError || !constSaved) SetTableStatus(Label5, kConstError);

    QStringList failed;
    // Each file with the reason it was not written.
    if (!changeSaved)
        failed << QDir::toNativeSeparators(changePath) + QStringLiteral(": ") + changeWhy;
    if (!constSaved)
        failed << QDir::toNativeSeparators(constPath) + QStringLiteral(": ") + constWhy;
    if (failed.isEmpty()) return;
    const QString text = tr(kNotWritten).arg(failed.join(QLatin1Char('\n')));
    // A warning handler in the context takes the place of the message box.
    if (context_.warn)
        context_.warn(this, text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

// Computes from the shared tables, not from the text boxes: typed or replaced cells count once
// BtnSetChangeClick has passed them in.
void TKrvForm::BtnSolveClick() {
    // A stored result holds no relation matrix: the stage would write zeros over it.
    if (stored_) return;
    shownModelType = TypeMC->checkedId();
    shownGender = CheckGender->checkedId();
    TTabChange& t = tables();
    t.SetModel(shownModelType, shownGender);
    // Taken after SetModel, so that the snapshot belongs to the chosen type and gender. The stage
    // and the notice both use this one copy.
    const KrvModel model = t.Snapshot();
    engine_->results.TrigramStage(model, T_SignFile(context_.signFolder));
    // Tables near the limits of the doubles overflow: such numbers are refused, as in the
    // whole computation.
    nonFinite_ = !krvStagesFinite(engine_->results);
    // The whole result is reset, not just the trigram stage, so no part of a refused result stays
    // behind.
    if (nonFinite_) engine_->results = TKRV2_3{};
    UpdateCellNotice(model);
}
