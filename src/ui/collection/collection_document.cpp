#include "ui/collection/collection_document.h"

#include <exception>
#include <filesystem>

#include "ui/collection/delayed_file_watch.h"

namespace clutchcast::ui {

namespace {

// Changes by another program come in bursts (the log, then a checkpoint):
// one reload after they settle.
constexpr int kReloadDelayMilliseconds = 100;

QString PathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

}  // namespace

TCollectionDocument::TCollectionDocument(std::string decimalSeparator, std::unique_ptr<TCollectionStore> store,
                                         QObject* parent)
    : QObject(parent), decimalSeparator_(std::move(decimalSeparator)), store_(std::move(store)),
      records_(std::make_shared<const TCollection>()), watch_(new TDelayedFileWatch(kReloadDelayMilliseconds, this)),
      reckoning_(this, [this](std::shared_ptr<const TChanceSnapshot> snapshot) { Reckoned(std::move(snapshot)); })
{
    connect(watch_, &TDelayedFileWatch::changed, this, &TCollectionDocument::fileChanged);
}

// The reckoning's destructor stops it and waits: it reads only its snapshot.
TCollectionDocument::~TCollectionDocument() = default;

std::unique_ptr<TCollectionStore> TCollectionDocument::OpenStore(const QString& path, TStoreOptions options,
                                                                 QString* problem)
{
    auto store = std::make_unique<TCollectionStore>(std::filesystem::path(path.toStdString()), options);
    try {
        // Refuses a file that is no collection of ours, or of a newer version.
        static_cast<void>(store->Load());
    } catch (const std::exception& error) {
        *problem = QString::fromUtf8(error.what());
        return nullptr;
    }
    return store;
}

void TCollectionDocument::SetStore(std::unique_ptr<TCollectionStore> store)
{
    store_ = std::move(store);
    read_ = false;
}

QString TCollectionDocument::File() const
{
    return PathText(store_->File());
}

QString TCollectionDocument::Reload()
{
    TCollection collection;
    try {
        collection = store_->Load();
    } catch (const std::exception& error) {
        Watch();
        return QString::fromUtf8(error.what());
    }
    Watch();
    if (read_ && collection.Animals == records_->Animals && collection.Clutches == records_->Clutches) {
        if (!chances_ && !reckoning_.Running()) {
            Reckon();  // the last one was stopped
        }
        return {};
    }
    read_ = true;
    records_ = std::make_shared<const TCollection>(std::move(collection));
    chances_.reset();
    Reckon();
    emit recordsChanged();
    return {};
}

void TCollectionDocument::StopReckoning()
{
    reckoning_.Abandon();
}

void TCollectionDocument::SetBeforeReckoningHook(std::function<void(const TWorkControl&)> hook)
{
    hook_ = std::make_shared<const std::function<void(const TWorkControl&)>>(std::move(hook));
}

void TCollectionDocument::Reckon()
{
    reckoning_.Start([records = records_, separator = decimalSeparator_, hook = hook_](const TWorkControl& control) {
        return ReckonChances(records, separator, control, hook ? *hook : std::function<void(const TWorkControl&)>());
    });
}

void TCollectionDocument::Reckoned(std::shared_ptr<const TChanceSnapshot> snapshot)
{
    if (!snapshot) {
        return;  // stopped; only an abandoned run stops, and its answer never comes here
    }
    chances_ = std::move(snapshot);
    emit chancesReady();
}

void TCollectionDocument::Watch()
{
    const std::filesystem::path& file = store_->File();
    // A file replaced or made anew drops out of the watch: watched again at each read.
    watch_->Watch({PathText(file), PathText(file) + QStringLiteral("-wal"), PathText(file.parent_path())});
}

}  // namespace clutchcast::ui
