#pragma once
// The odds of a pairing as a table: the model, sorted by a heading click
// (a third click gives back the engine's order), with a bar behind each
// chance. The odds window and the collection's pair odds show this one table.

#include <QString>
#include <QTableView>

#include <string>

#include "engine/genetics/catalogue_odds.h"
#include "engine/odds/odds.h"

namespace clutchcast::ui {

class TOddsModel;
class TOddsSortModel;

// How long "Copied N rows" stays beside a "Copy table" button.
inline constexpr int kCopiedShownMilliseconds = 4000;

class TOddsTable : public QTableView {
    Q_OBJECT
public:
    explicit TOddsTable(QWidget* parent = nullptr);

    // New odds, shown in the engine's order, likeliest first.
    void SetOdds(TOddsResult odds, std::string decimalSeparator);
    void SetOdds(const TGeneticsCatalogue& catalogue, const TCatalogueOdds& odds, std::string decimalSeparator);
    [[nodiscard]] const TOddsModel& Model() const { return *model_; }
    // Puts the rows on the clipboard in the order the keeper sorted them
    // and says what it took: "Copied 3 rows".
    QString CopyToClipboard() const;
    // What the columns of numbers take, for a window fitting itself to them.
    [[nodiscard]] int NumbersWidth() const;

private:
    TOddsModel* model_;
    TOddsSortModel* sortModel_;
};

}  // namespace clutchcast::ui
