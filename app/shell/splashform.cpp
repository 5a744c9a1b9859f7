/*
 * Draws a frameless, always-on-top picture window with text labels over it. The constructor builds
 * the picture and labels, fills in the texts, centres the window, shows it and starts the closing
 * timer. The timer, a key press or a click on the picture only hides the window, so the same
 * object can be shown again. A language change refills the labels from the translations and the
 * shared shell state.
 */
#include "app/shell/splashform.h"

#include "platform/shell/shellstate.h"

#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace {

// A new pixmap holds undefined pixels, so it is cleared to transparent first; the window's mask is
// later taken from this transparency.
QPixmap splashPicture() {
    QPixmap pm(TSplashForm::kWidth, TSplashForm::kHeight);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/app/images/splash.svg"));
    QPainter p(&pm);
    svg.render(&p);
    return pm;
}

QLabel* label(QWidget* parent, const char* name, const QRect& geometry, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAlignment(align);
    // The labels lie above the picture, so without this they would swallow clicks meant for it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

// Keeps a reference to `shell`, not a copy; later text updates read its current values.
TSplashForm::TSplashForm(const ShellState& shell, QWidget* parent, int closeMs)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      shell_(shell) {
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(kWidth, kHeight);

    const QPixmap pm = splashPicture();
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("bsSkinLinkImage1"));
    picture_->setGeometry(0, 0, kWidth, kHeight);
    picture_->setPixmap(pm);
    picture_->setCursor(Qt::PointingHandCursor);
    // The picture is a plain QLabel, so its clicks are caught by eventFilter below.
    picture_->installEventFilter(this);
    // The form's own colour is see-through: only the picture shows. A mask does it without
    // a compositor.
    setMask(pm.mask());

    NameLabel = label(this, "NameLabel", QRect(180, 22, 200, 28), Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = NameLabel->font();
    bold.setBold(true);
    bold.setPointSize(16);
    NameLabel->setFont(bold);
    NameLabel->setStyleSheet(QStringLiteral("color: #3b3a30;"));

    Name2Label = label(this, "Name2Label", QRect(180, 48, 200, 60), Qt::AlignRight | Qt::AlignVCenter);
    QFont large = Name2Label->font();
    large.setPointSize(36);
    large.setBold(true);
    Name2Label->setFont(large);
    Name2Label->setStyleSheet(QStringLiteral("color: #8a877a;"));

    Label1 = label(this, "Label1", QRect(150, 110, 230, 22), Qt::AlignRight | Qt::AlignVCenter);
    Label1->setStyleSheet(QStringLiteral("color: #6d6a55;"));

    RxLabel1 = label(this, "RxLabel1", QRect(150, 150, 230, 74), Qt::AlignRight | Qt::AlignTop);
    RxLabel1->setStyleSheet(QStringLiteral("color: #fff6e4;"));

    // Must come after all labels are created, since it writes to them without a null check.
    retranslateUi();
    Label1->setText(shell_.Caption0);

    CloseTimer.setSingleShot(true);
    CloseTimer.setInterval(closeMs);
    connect(&CloseTimer, &QTimer::timeout, this, &TSplashForm::CloseTimerTimer);

    // Centres on the area free of panels and docks: with 1920x1080 at the origin, the centre (959,
    // 539) less (199, 114) puts the corner at (760, 425).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // The timer is started only here, so showing the window again later does not make it close by
    // itself.
    CloseTimer.start();
}

void TSplashForm::retranslateUi() {
    // Names stay as they are in every language.
    NameLabel->setText(QStringLiteral("Крэвиан"));
    Name2Label->setText(QStringLiteral("КРВ"));
    const QString date = shell_.CaptionDate2.toString(QStringLiteral("dd.MM.yyyy"));
    RxLabel1->setText(tr("Пульсовая диагностика") + QLatin1Char('\n') + QStringLiteral("Linux") +
                      QLatin1Char('\n') + tr("F1: справка") + QLatin1Char('\n') +
                      tr("Сборка %1").arg(date));
}

// Caption0 comes ready from the shell state and not through tr(), so it is read again on its own.
void TSplashForm::siLang1ChangeLanguage() { Label1->setText(shell_.Caption0); }

void TSplashForm::CloseTimerTimer() {
    CloseTimer.stop();
    hide();
}

// Any key that reaches the form hides it; accepting the event keeps it from going on to a parent.
void TSplashForm::keyPressEvent(QKeyEvent* event) {
    hide();
    event->accept();
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event) {
    // Any mouse button counts, and the release is consumed here so the label does not handle it
    // too.
    if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) {
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Qt sends this event when a translator is installed or removed; texts set from code do not change
// by themselves.
void TSplashForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        siLang1ChangeLanguage();
    }
    QWidget::changeEvent(event);
}
