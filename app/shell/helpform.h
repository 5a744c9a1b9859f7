#pragma once
// THelpForm "Справка": a child window of the main frame that shows the user manual of the
// interface language from the HTML pages in "manual/" below the executable's folder.

#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

// The page view. A page that cannot be read shows an error page naming the file, so
// back and reload behave as for any other page.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
    // The resources asked for that could not be loaded (pictures of a page included).
    QList<QUrl> missing;
};

class THelpForm : public QWidget {
    Q_OBJECT
public:
    // The manual file of each language, relative to the program folder.
    static QString manualFile(int language);

    // activeLanguage gives the interface language (1..3); folder is the program folder
    // (the executable's by default); openExternal opens an address that is not a local
    // file (the desktop's handler by default).
    explicit THelpForm(std::function<int()> activeLanguage, QWidget* parent = nullptr,
                       const QString& folder = QString(),
                       std::function<void(const QUrl&)> openExternal = {});

    void NavigateManual();
    // The one-shot sizing step: the sub-window nearly fills the frame's child area.
    void TimerActiveTimer();
    void BtnBackClick();
    void BtnRefreshClick();
    void BtnCloseClick();
    // Opens what URLEdit holds (its Enter key).
    void URLEditEnter();

    HelpBrowser* WebBrowser1 = nullptr;
    QLineEdit* URLEdit = nullptr;
    QTimer TimerActive;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void retranslateUi();
    void navigate(const QUrl& url);
    void onAnchor(const QUrl& url);

    std::function<int()> activeLanguage_;
    QString folder_;
    std::function<void(const QUrl&)> openExternal_;
    QToolButton* BtnBack = nullptr;
    QToolButton* BtnRefresh = nullptr;
    QToolButton* BtnClose = nullptr;
};
