#pragma once
// Shared pieces of the KRV window tests: a scripted Qi analyser the test completes by
// hand, recordings, and a complete trigram cell file written by the test (none ships).

#include "core/krv/krv_engine.h"
#include "core/krv/krv_qisource.h"
#include "core/krv/krv_tables.h"
#include "core/text/textfile.h"
#include "core/wave/pulswavepacket.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <memory>
#include <vector>

struct ScriptedQiState {
    std::function<void(int)> handler;
    bool busy[12] = {};
    double value[3][8][8] = {};
    int starts = 0;

    bool anyBusy() const {
        for (bool b : busy)
            if (b) return true;
        return false;
    }
    // Ends every running channel; the last end reports completion.
    void finishAll() {
        for (int k = 0; k < 12; ++k) {
            if (!busy[k]) continue;
            busy[k] = false;
            int idle = 0;
            for (bool b : busy)
                idle += b ? 0 : 1;
            if (handler) {
                const auto report = handler;
                report(idle == 12 ? KrvQiSource::kDoneCode : idle);
            }
        }
    }
    // Qi values that give every relation a distinct value.
    void fillDistinct(double scale = 1.0) {
        for (int m = 1; m <= 2; ++m)
            for (int r = 0; r < 6; ++r)
                for (int c = 0; c < 5; ++c)
                    value[m][r][c] = scale * (0.03 * (r + 1) * (c + 2) * m - 0.05 * c + 0.01 * r);
    }
};

class ScriptedQi final : public KrvQiSource {
public:
    explicit ScriptedQi(std::shared_ptr<ScriptedQiState> s) : s_(std::move(s)) {}
    ~ScriptedQi() override { s_->handler = nullptr; }
    void SetProgressHandler(std::function<void(int)> h) override { s_->handler = std::move(h); }
    int StartChannel(int k, const double*, int) override {
        if (k < 0 || k > 11 || s_->busy[k]) return 0;
        s_->busy[k] = true;
        ++s_->starts;
        return 1;
    }
    double GetValue(int row, int col, int mode) const override { return s_->value[mode][row][col]; }
    std::function<void(int)> PumpStep() const override {
        return [](int) {};
    }

private:
    std::shared_ptr<ScriptedQiState> s_;
};

// A recording whose channel k carries its own wave and period (0.6 + 0.05 k seconds).
inline TPulsWavePacket krvTestPacket(double scale = 1.0) {
    TPulsWavePacket p;
    constexpr int n = 128;
    for (int k = 0; k < 12; ++k) {
        std::vector<double> v(n);
        for (int i = 0; i < n; ++i)
            v[static_cast<std::size_t>(i)] =
                scale * (100.0 * std::sin(2 * M_PI * (k % 4 + 1) * i / n) +
                         40.0 * std::cos(2 * M_PI * 3 * i / n + 0.2 * k) + 5.0 * k);
        p.SetChannel(v.data(), n, 0.6 + 0.05 * k, k);
    }
    p.Type = QString::fromLatin1(TPulsWavePacket::kTypeCeMay);
    return p;
}

// A complete cell table of four blocks; `blank` replaces one token of the first block
// (row, column) by the given text.
inline QStringList krvCellLines(int blankRow = -1, int blankCol = -1,
                                const QString& blank = QString()) {
    const char* headers[4] = {"// Ce-My man", "// Ce-My woman", "// Trigramm man",
                              "// Trigramm woman"};
    QStringList lines;
    for (int g = 0; g < 4; ++g) {
        lines << QString::fromLatin1(headers[g]);
        for (int r = 0; r < 6; ++r) {
            QStringList tokens;
            for (int c = 0; c < 12; ++c) {
                QString t = QStringLiteral("%1%2%3")
                                .arg((c + r + g) % 2 ? QLatin1Char('I') : QLatin1Char('Y'))
                                .arg((r + g) % 6 + 1)
                                .arg((c + 2 * g) % 6 + 1);
                if (g == 0 && r == blankRow && c == blankCol) t = blank;
                tokens << t;
            }
            lines << tokens.join(QLatin1Char(' '));
        }
    }
    return lines;
}

inline void writeKrvCellFile(const QString& folder, const QStringList& lines = krvCellLines()) {
    QFile f(QDir(folder).filePath(QStringLiteral("DefaultChange.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
}

// A "DefaultConst.txt" of the built-in values but for the yang base of SAM at 1e308: every
// computation on it overflows the doubles.
inline void writeOverflowingKrvConstFile(const QString& folder) {
    TTabChange builtIn(folder);
    builtIn.ParseConst();
    QStringList lines = builtIn.constLines;
    lines[1] = QStringLiteral("Y_SAM  1e308");
    textfile::writeLines(QDir(folder).filePath(QStringLiteral("DefaultConst.txt")), lines);
}
