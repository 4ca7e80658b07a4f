#include "ui/collection/chance_snapshot.h"

#include <exception>
#include <new>

#include "engine/genetics/genetics_catalogue.h"
#include "ui/collection/background_work.h"

namespace clutchcast::ui {

namespace {

// Thrown out of the reckoning's visit when a newer reading or a closed
// window made the answer useless.
struct TReckoningStopped { };

}  // namespace

std::shared_ptr<const TChanceSnapshot> ReckonChances(const std::shared_ptr<const TCollection>& collection,
                                                     std::string_view decimalSeparator, const TWorkControl& control,
                                                     const std::function<void(const TWorkControl&)>& hook)
{
    auto snapshot = std::make_shared<TChanceSnapshot>();
    snapshot->Collection = collection;
    try {
        if (hook) {
            hook(control);
        }
        auto chances = std::make_unique<const TFamilyChances>(*collection, std::vector<THypotheticalAnimal>{},
                                                              &BuiltInGeneticsCatalogue());
        std::vector<THetChance> hets;
        chances->ForEachHetChance([&hets, &control](const THetChance& het) {
            if (control.StopRequested()) {
                throw TReckoningStopped{};
            }
            hets.push_back(het);
        });
        snapshot->Rows = BuildAnimalRows(*collection, &hets, decimalSeparator);
        snapshot->Chances = std::move(chances);
        return snapshot;
    } catch (const TReckoningStopped&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        // Chances too large for the memory left: the records still show,
        // without them.
        snapshot->Problem = QStringLiteral("Out of memory: the chances of this collection are not shown");
    } catch (const std::exception& error) {
        // A file edited by hand past the store's rules: the records still show.
        snapshot->Problem = QString::fromUtf8(error.what());
    }
    snapshot->Chances.reset();
    snapshot->Rows.clear();
    try {
        snapshot->Rows = BuildAnimalRows(*collection, nullptr, decimalSeparator);
    } catch (const std::bad_alloc&) {
        snapshot->Rows.clear();  // the window keeps the rows it shows
    }
    return snapshot;
}

}  // namespace clutchcast::ui
