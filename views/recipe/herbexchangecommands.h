#pragma once
// The herb base's exchange commands, without widgets: a text export of the herbs shown,
// an import that replaces the base or adds to it, opening another base file and the
// conversion of an older base. The window answers the questions and shows the messages
// through the callbacks; every failure leaves the open base as it was.

#include "core/herbs/herbexchange.h"
#include "views/recipe/herbdataset.h"

#include <QString>
#include <functional>

class HerbBaseExchange {
public:
    struct Prompts {
        // A yes/no question; true for yes.
        std::function<bool(const QString& question)> ask;
        std::function<void(const QString& message)> inform;
    };
    HerbBaseExchange(HerbDataSet& base, QString programFolder, Prompts prompts);

    void setClock(HerbDataSet::Clock clock) { clock_ = std::move(clock); }

    // The herbs in the base's order and under its filter, a pending edit posted first.
    static std::vector<herbexchange::HerbLine> herbsShown(HerbDataSet& base);
    bool exportTo(const QString& file);

    enum class ImportMode { Replace, Add };
    // Reads the file first: an unreadable file or one without a herb changes nothing.
    // The imported base is written to the import's target and becomes the open base.
    bool importFrom(const QString& file, ImportMode mode);

    // Recognition of a chosen base file: 1 this layout, 2 an older one, 0 anything else,
    // -1 when the file cannot be read as a dataset (error says why).
    static int checkHerbBaseFile(const QString& path, QString* error);
    // Opens a chosen file as the base, converting an older one.
    bool openBaseFile(const QString& path);
    // The older base becomes a base of this layout in the program folder.
    bool convertOlderBase(const QString& olderPath);

    // Appends the herbs to ds (open, this layout), each with a new ID.
    static bool appendHerbs(Dataset& ds, const std::vector<herbexchange::HerbLine>& herbs,
                            const HerbDataSet::Clock& clock, QString* error);

private:
    // Checks that target may become the base (asks before replacing another file,
    // refuses one another window holds) and saves the open base first. chosenFile: the
    // file a conversion reads, empty for an import.
    bool mayReplace(const QString& target, const QString& chosenFile);
    bool saveCurrent();
    bool writeAndOpen(Dataset& built, const QString& target);
    void inform(const QString& message) const;

    HerbDataSet& base_;
    QString programFolder_;
    Prompts prompts_;
    HerbDataSet::Clock clock_;
};
