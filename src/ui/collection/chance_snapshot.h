#pragma once
// Every chance of one reading of the collection, reckoned once off the GUI
// thread and then never changed: the table's rows, the card, the Pairs tab,
// the Planner and Prove het all read the same snapshot, shared by
// std::shared_ptr<const TChanceSnapshot>, so a reload never pulls it from
// under a worker still planning on it.

#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"
#include "engine/family/family_chances.h"
#include "ui/collection/animal_table_model.h"

namespace clutchcast::ui {

class TWorkControl;

struct TChanceSnapshot {
    std::shared_ptr<const TCollection> Collection;
    // Null when the chances cannot be reckoned (a file edited past the
    // store's rules, or too little memory): Problem says why. Shared between
    // threads: its answers are reckoned under its own lock.
    std::unique_ptr<const TFamilyChances> Chances;
    std::vector<TAnimalRow> Rows;  // the table's rows with every chance
    QString Problem;               // one line for the status bar; empty when reckoned
};

// Reckons the snapshot of collection, family by family; nullptr when control
// asks to stop first. A test's hook runs first, as part of the reckoning.
[[nodiscard]] std::shared_ptr<const TChanceSnapshot>
ReckonChances(const std::shared_ptr<const TCollection>& collection, std::string_view decimalSeparator,
              const TWorkControl& control, const std::function<void(const TWorkControl&)>& hook = {});

}  // namespace clutchcast::ui
