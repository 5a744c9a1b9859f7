#pragma once
// The KRV model's editable tables: the trigram cells ("DefaultChange.txt"), the yang and
// yin bases with the relation divisors ("DefaultConst.txt"), and the sign multipliers
// ("Signs.txt").

#include <QString>
#include <QStringList>

#include <vector>

// Selects the relation value R[notYang][a - 1][b - 1]; a and b outside 1..6 select nothing.
struct trigramCell {
    int a = 0;
    int b = 0;
    int notYang = 0;
    bool valid() const {
        return a >= 1 && a <= 6 && b >= 1 && b <= 6 && (notYang == 0 || notYang == 1);
    }
};

// Everything a computation reads of the model, copied when it is requested so that a
// window editing the tables meanwhile cannot change a running computation.
struct KrvModel {
    trigramCell cells[4][6][12]{};
    double yangBase[6]{};
    double yinBase[6]{};
    double divisor[6]{};
    int modelType = 0;
    int gender = 0;
    int group = 0;
    const trigramCell& cell(int row, int col) const { return cells[group & 3][row][col]; }
};

// A table file read although bytes of its UTF-8 were no UTF-8 (each reads as U+FFFD):
// textfile::invalidBytesWarning words it for the user.
struct LossyRead {
    QString file;
    qsizetype invalidBytes = 0;
};

class TTabChange {
public:
    TTabChange();
    explicit TTabChange(QString folder);

    trigramCell cells[4][6][12]{};
    double yangBase[6]{};
    double yinBase[6]{};
    double divisor[6]{};
    QStringList changeLines;
    QStringList constLines;
    QString changeText;
    QString constText;
    int modelType = 0;
    int gender = 0;
    int group = 0;
    int changeError = 0;
    int constError = 0;
    // Why the last load read no file although it was there (too large, unreadable, not a
    // plain file), a line per file, each naming its file; empty otherwise. The error flags
    // are set as for a missing file.
    QString readError;
    // The files of the last load read with losses.
    std::vector<LossyRead> lossyReads;
    // Why the last save failed, in words; empty after a save that went through.
    QString writeError;
    QString path;

    // The folder of "DefaultConst.txt" and "DefaultChange.txt".
    void SetFolder(const QString& folder) { folder_ = folder; }
    const QString& Folder() const { return folder_; }

    void SetDefaults();
    QString BuildPath(const QString& fileName);
    void LoadConst(const QString& fileName);
    int Load(const QString& fileName);
    void ParseConst();
    int ParseChange();
    // Both return 0 when the file could not be written; the old file then stays whole.
    int SaveChange(const QString& fileName);
    int SaveConst(const QString& fileName);
    void SetModel(int type, int genderValue);
    void SetChangeLines(const QStringList& lines);

    int CellRow(int row, int column) const;
    int CellColumn(int row, int column) const;
    int CellNotYang(int row, int column) const;

    KrvModel Snapshot() const;

private:
    int SaveLines(const QString& fileName, const QStringList& lines);
    QString folder_;
};

void LoadKrvDefaults(TTabChange& tables);

// The one table object of the program; windows load and edit it, engines snapshot it.
TTabChange& TabChange();

class T_SignFile {
public:
    // Reads "Signs.txt" from the given folder (the working directory by default).
    explicit T_SignFile(const QString& folder = QString());

    double sign[7][12];
    QString fileName = QStringLiteral("Signs.txt");
    QStringList lines;
    // Why the file was not read although it was there (too large, unreadable); empty
    // otherwise. Every sign then stays 1.0, as for a missing file.
    QString readError;
    std::vector<LossyRead> lossyReads; // the file, when read with losses

    void Reset();
    int LoadIfExists();
    void Parse();
    double Get(int row, int column) const;

private:
    QString folder_;
};

// Parses the cell text of one line into a cell (letter, digit a, digit b).
trigramCell ParseTrigramCell(const QString& token);
