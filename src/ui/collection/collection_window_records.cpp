// The window's record verbs: each one command of the document's store, as
// the records were shown, then the file read again.

#include "ui/collection/collection_window.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "store/record_words.h"
#include "ui/collection/animal_editor.h"
#include "ui/collection/chance_snapshot.h"
#include "ui/collection/clutch_editor.h"
#include "ui/collection/collection_document.h"
#include "ui/collection/het_proof_dialog.h"
#include "ui/collection/remove_question.h"
#include "ui/controls/dispatch.h"
#include "ui/controls/user_prompts.h"

namespace clutchcast::ui {

bool TfrmCollection::RunCommand(const std::function<void(TCollectionStore&)>& command)
{
    try {
        command(document_->Store());
    } catch (const std::exception& error) {
        Warn(QString::fromUtf8(error.what()));
        Reload();
        return false;
    }
    Reload();
    return true;
}

void TfrmCollection::RunAnimalEditor(const std::optional<TAnimal>& animal)
{
    // The records the dialog reads stay while it is open, whatever a reload reads.
    const std::shared_ptr<const TCollection> records = document_->Records();
    TAnimalEditor editor(document_->Store(), *records, animal, this);
    if (ShowModal(editor) == QDialog::Accepted) {
        Reload();
        SelectAnimal(editor.SavedId());
    }
}

void TfrmCollection::RunClutchEditor(const TClutch& clutch)
{
    const std::shared_ptr<const TCollection> records = document_->Records();
    TClutchEditor editor(document_->Store(), *records, clutch, this);
    if (ShowModal(editor) == QDialog::Accepted) {
        Reload();
    }
}

void TfrmCollection::NewAnimal()
{
    RunAnimalEditor(std::nullopt);
}

void TfrmCollection::EditAnimal()
{
    if (const TAnimal* animal = FindAnimal(CurrentAnimal())) {
        RunAnimalEditor(*animal);
    }
}

void TfrmCollection::RecordMustCarry(TAnimalId id, int gene)
{
    const TAnimal* found = FindAnimal(id);
    if (found == nullptr || gene < 0 || gene >= RecordCatalogue().GeneCount()) {
        return;
    }
    const TAnimal seen = *found;
    TAnimal animal = seen;
    std::erase_if(animal.Hets, [gene](const THetClaim& claim) { return claim.Gene == gene; });
    animal.Hets.push_back({gene, THetCertainty::Certain});
    std::sort(animal.Hets.begin(), animal.Hets.end(),
              [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
    const TAnimalId shown = CurrentAnimal();
    // As shown on the card: another program's change meanwhile is not written over.
    if (RunCommand([&animal, &seen](TCollectionStore& store) { store.EditAnimal(animal, seen); })) {
        SelectAnimal(shown);
    }
}

void TfrmCollection::RemoveAnimal()
{
    const TAnimal* animal = FindAnimal(CurrentAnimal());
    if (animal == nullptr) {
        return;
    }
    const TAnimal shown = *animal;
    const TRemoveAnswer answer = AskRemoveAnimal(this, Collection(), shown);
    if (answer == TRemoveAnswer::Cancel) {
        return;
    }
    // As shown: a record another program changed meanwhile is not removed
    // or written over unseen.
    RunCommand([&shown, answer](TCollectionStore& store) {
        if (answer == TRemoveAnswer::Remove) {
            store.RemoveAnimal(shown);
        } else {
            TAnimal gone = shown;
            gone.Status = answer == TRemoveAnswer::MarkSold ? TStatus::Sold : TStatus::Deceased;
            store.EditAnimal(gone, shown);
        }
    });
}

void TfrmCollection::RecordClutch()
{
    TClutch clutch;
    // The selected animal stands as its sex's parent.
    if (const TAnimal* animal = FindAnimal(CurrentAnimal())) {
        if (animal->Sex == TSex::Female) {
            clutch.Dam = animal->Id;
        } else if (animal->Sex == TSex::Male) {
            clutch.Sire = animal->Id;
        }
    }
    RunClutchEditor(clutch);
}

void TfrmCollection::EditClutch(TClutchId id)
{
    if (const TClutch* clutch = FindClutch(id)) {
        RunClutchEditor(*clutch);
    }
}

void TfrmCollection::RemoveClutch()
{
    const TClutch* found = FindClutch(CurrentClutch());
    if (found == nullptr) {
        return;
    }
    // A copy: a reload while the question is asked lets go of the records.
    const TClutch shown = *found;  // NOLINT(performance-unnecessary-copy-initialization)
    if (!AskQuestion(this, QStringLiteral("Remove the selected clutch from the collection?"))) {
        return;
    }
    RunCommand([&shown](TCollectionStore& store) { store.RemoveClutch(shown); });
}

void TfrmCollection::ProveHet()
{
    const TAnimal* animal = FindAnimal(CurrentAnimal());
    const std::shared_ptr<const TChanceSnapshot>& chances = document_->Chances();
    if (animal == nullptr || animal->Sex == TSex::Unknown || !chances || !chances->Chances) {
        return;
    }
    THetProofDialog dialog(chances, animal->Id, decimalSeparator_, this);
    ShowModal(dialog);
}

}  // namespace clutchcast::ui
