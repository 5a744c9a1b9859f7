#pragma once
// TSplashForm: the picture window shown over the main window at start-up, which hides
// itself half a second later and serves afterwards as the "about" window.

#include <QTimer>
#include <QWidget>

class QLabel;
class ShellState;

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 230;
    static constexpr int kCloseMs = 500;

    // Made visible; hides itself once after kCloseMs (closeMs for tests).
    explicit TSplashForm(const ShellState& shell, QWidget* parent = nullptr,
                         int closeMs = kCloseMs);

    QTimer CloseTimer;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslateUi();
    void siLang1ChangeLanguage();
    void CloseTimerTimer();

    const ShellState& shell_;
    QLabel* picture_ = nullptr; // bsSkinLinkImage1
    QLabel* NameLabel = nullptr;
    QLabel* Name2Label = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* RxLabel1 = nullptr;
};
