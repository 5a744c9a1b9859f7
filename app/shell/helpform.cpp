#include "app/shell/helpform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString errorPage(const QString& file) {
    const QString name = file.toHtmlEscaped();
    return QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=utf-8\"></head><body><h2>%1</h2><p><code>%2</code></p></body></html>")
        .arg(THelpForm::tr("Страница не найдена").toHtmlEscaped(), name);
}

bool isLocal(const QUrl& url) { return url.isLocalFile() || url.scheme().isEmpty(); }

} // namespace

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    QVariant v = QTextBrowser::loadResource(type, name);
    const bool empty = !v.isValid() || (v.userType() == QMetaType::QByteArray && v.toByteArray().isEmpty()) ||
                       (v.userType() == QMetaType::QString && v.toString().isEmpty());
    if (!empty) return v;
    missing << name;
    if (type == QTextDocument::HtmlResource) {
        const QUrl resolved = source().isValid() ? source().resolved(name) : name;
        return errorPage(resolved.isLocalFile() ? QDir::toNativeSeparators(resolved.toLocalFile())
                                                : resolved.toString());
    }
    return v;
}

QString THelpForm::manualFile(int language) {
    switch (language) {
    case 1:
        return QStringLiteral("manual/ru/index.htm");
    case 2:
        return QStringLiteral("manual/en/index.htm");
    case 3:
        return QStringLiteral("manual/fr/index.htm");
    default:
        return QString();
    }
}

THelpForm::THelpForm(std::function<int()> activeLanguage, QWidget* parent, const QString& folder,
                     std::function<void(const QUrl&)> openExternal)
    : QWidget(parent), activeLanguage_(std::move(activeLanguage)),
      folder_(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder),
      openExternal_(std::move(openExternal)) {
    setObjectName(QStringLiteral("HelpForm"));
    if (!openExternal_) openExternal_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bsSkinToolBar1"));
    bar->setFixedHeight(44);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    auto makeButton = [bar](const char* name) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    BtnBack = makeButton("BtnBack");
    BtnRefresh = makeButton("BtnRefresh");
    URLEdit = new QLineEdit(bar);
    URLEdit->setObjectName(QStringLiteral("URLEdit"));
    BtnClose = makeButton("BtnClose");
    barLayout->addWidget(BtnBack);
    barLayout->addWidget(BtnRefresh);
    barLayout->addWidget(URLEdit, 1);
    barLayout->addWidget(BtnClose);

    WebBrowser1 = new HelpBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(WebBrowser1, 1);

    connect(BtnBack, &QToolButton::clicked, this, &THelpForm::BtnBackClick);
    connect(BtnRefresh, &QToolButton::clicked, this, &THelpForm::BtnRefreshClick);
    connect(BtnClose, &QToolButton::clicked, this, &THelpForm::BtnCloseClick);
    connect(URLEdit, &QLineEdit::returnPressed, this, &THelpForm::URLEditEnter);
    connect(WebBrowser1, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { URLEdit->setText(url.toString()); });
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &THelpForm::onAnchor);

    TimerActive.setSingleShot(true);
    TimerActive.setInterval(100);
    connect(&TimerActive, &QTimer::timeout, this, &THelpForm::TimerActiveTimer);

    retranslateUi();
    NavigateManual();
    TimerActive.start();
}

void THelpForm::retranslateUi() {
    setWindowTitle(tr("Справка"));
    BtnBack->setText(tr("Назад"));
    BtnRefresh->setText(tr("Обновить"));
    BtnClose->setText(tr("Закрыть Справку"));
}

void THelpForm::NavigateManual() {
    const QString file = manualFile(activeLanguage_ ? activeLanguage_() : 0);
    if (file.isEmpty()) return;
    // A folder name with a blank, "#" or "%" stays a path, not part of the address.
    navigate(QUrl::fromLocalFile(QDir(folder_).filePath(file)));
}

void THelpForm::navigate(const QUrl& url) {
    if (WebBrowser1->source() == url)
        WebBrowser1->reload();
    else
        WebBrowser1->setSource(url, QTextDocument::HtmlResource);
    URLEdit->setText(WebBrowser1->source().toString());
}

void THelpForm::onAnchor(const QUrl& url) {
    const QUrl target = WebBrowser1->source().resolved(url);
    if (isLocal(target))
        navigate(target);
    else
        openExternal_(target);
}

void THelpForm::URLEditEnter() {
    const QString text = URLEdit->text().trimmed();
    if (text.isEmpty()) return;
    QUrl url = QUrl::fromUserInput(text, folder_, QUrl::AssumeLocalFile);
    if (!url.isValid()) return;
    if (isLocal(url))
        navigate(url);
    else
        openExternal_(url);
}

void THelpForm::TimerActiveTimer() {
    TimerActive.stop();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!sub || !area) return;
    const QSize client = area->viewport()->size();
    sub->showNormal();
    sub->setGeometry(6, 32, client.width() - 45, client.height() - 60);
}

void THelpForm::BtnBackClick() { WebBrowser1->backward(); }

void THelpForm::BtnRefreshClick() {
    WebBrowser1->missing.clear();
    WebBrowser1->reload();
}

void THelpForm::BtnCloseClick() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void THelpForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        NavigateManual();
    }
    QWidget::changeEvent(event);
}

void THelpForm::closeEvent(QCloseEvent* event) {
    // The window is freed when closed (by its sub-window, or here when it stands alone).
    if (!qobject_cast<QMdiSubWindow*>(parentWidget())) setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}
