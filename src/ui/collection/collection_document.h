#pragma once
// The collection under the window: the store's connection to the file, a
// watch on the file, the records last read and an immutable snapshot of
// every chance of those records (TChanceSnapshot). The window, its Pairs and
// Planner tabs and Prove het all read this one document; none reckons the
// family chances again.
//
// A reload reads the file on the GUI thread (quick: a few queries) and, when
// the records changed, says so at once (recordsChanged), so the tables show
// them without their chances; the chances are then reckoned in a worker and
// come as a new snapshot (chancesReady). A newer reload, or the window's
// close, stops a reckoning still going: it looks for the stop between the
// families and its answer is dropped, so only the newest reading's chances
// ever show.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "engine/family/collection.h"
#include "store/collection_store.h"
#include "ui/collection/background_work.h"
#include "ui/collection/chance_snapshot.h"

namespace clutchcast::ui {

class TDelayedFileWatch;

class TCollectionDocument : public QObject {
    Q_OBJECT
public:
    TCollectionDocument(std::string decimalSeparator, std::unique_ptr<TCollectionStore> store,
                        QObject* parent = nullptr);
    ~TCollectionDocument() override;
    TCollectionDocument(const TCollectionDocument&) = delete;
    TCollectionDocument& operator=(const TCollectionDocument&) = delete;

    // The store for path: nothing when its file cannot be read as a
    // collection, with the reason in problem.
    [[nodiscard]] static std::unique_ptr<TCollectionStore> OpenStore(const QString& path, TStoreOptions options,
                                                                     QString* problem);
    // Another file from now on; its records are read at the next Reload.
    void SetStore(std::unique_ptr<TCollectionStore> store);
    [[nodiscard]] TCollectionStore& Store() { return *store_; }
    [[nodiscard]] QString File() const;

    // Reads the file again: recordsChanged and a new reckoning if the
    // records changed (or the last reckoning was stopped). A read the store
    // refuses (a busy file) changes nothing and returns its one line.
    QString Reload();
    [[nodiscard]] const TCollection& Collection() const { return *records_; }
    // The same, held: what a dialog reads while a reload may come.
    [[nodiscard]] std::shared_ptr<const TCollection> Records() const { return records_; }
    // The snapshot of the records read last; null while it is reckoned.
    [[nodiscard]] const std::shared_ptr<const TChanceSnapshot>& Chances() const { return chances_; }
    [[nodiscard]] bool Reckoning() const { return reckoning_.Running(); }
    // Stops the reckoning going, its answer dropped (the window closes); the
    // next Reload reckons again.
    void StopReckoning();

    // For tests: runs in the worker at the start of each reckoning, with its
    // control; what it throws counts as the reckoning's own.
    void SetBeforeReckoningHook(std::function<void(const TWorkControl&)> hook);

signals:
    void recordsChanged();
    void chancesReady();
    // Another program changed the file (once its burst of writes settled).
    void fileChanged();

private:
    void Watch();
    void Reckon();
    void Reckoned(std::shared_ptr<const TChanceSnapshot> snapshot);

    std::string decimalSeparator_;
    std::unique_ptr<TCollectionStore> store_;
    std::shared_ptr<const TCollection> records_;
    bool read_ = false;  // records_ are this store's
    std::shared_ptr<const TChanceSnapshot> chances_;
    TDelayedFileWatch* watch_ = nullptr;
    std::shared_ptr<const std::function<void(const TWorkControl&)>> hook_;
    TBackgroundWork<std::shared_ptr<const TChanceSnapshot>> reckoning_;
};

}  // namespace clutchcast::ui
