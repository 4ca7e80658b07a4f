#pragma once
// What a planned pairing, a two-generation plan and a proving mate say, once
// for the companion's tables and JSON and the window's Planner and Prove het:
// the cells in the keeper's words and their headings. Each front end picks
// its columns and their order, as with the odds' columns.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/family/collection.h"
#include "engine/planner/pairing_planner.h"

namespace clutchcast {

// --- Direct pairings ---------------------------------------------------------------

enum class TPairingColumn { Female, Male, Chance, Percent, AtLeastOne };

inline constexpr std::array<std::string_view, 5> kPairingHeadings = {"Female", "Male", "Chance", "%", "At least one"};

struct TPairingWords {
    TAnimalId Female = 0;
    TAnimalId Male = 0;
    std::string FemaleName;
    std::string MaleName;
    std::string Chance;       // "1/4", or "≈ 1 in N" for a long fraction
    std::string ExactChance;  // the fraction whole
    std::string Percent;      // "25.00%"
    std::string AtLeastOne;   // "94.37%"
};

// --- Two-generation plans ----------------------------------------------------------

enum class TPlanColumn { PlanChance, Percent, Chance, HoldbackChance, FirstPairing, Holdback, Partner };

inline constexpr std::array<std::string_view, 7> kPlanHeadings = {
    "Plan gives one", "Per egg", "Chance", "Holdback chance", "First pairing", "Holdback", "Partner"};

struct TPlanWords {
    TAnimalId Female = 0;
    TAnimalId Male = 0;
    std::string FemaleName;
    std::string MaleName;
    std::string PlanChance;  // "37.50%"
    std::string Percent;     // per egg
    std::string Chance;
    std::string ExactChance;
    std::string HoldbackChance;
    std::string FirstPairing;   // "Ember × Blaze"
    std::string HoldbackSex;    // "female"
    std::string HoldbackLooks;  // "Amel"
    std::string Holdback;       // "female, Amel"
    std::string PartnerName;    // a kept animal's name, or "sibling holdback"
    std::string PartnerLooks;   // a sibling's look; empty for a kept partner
    std::string Partner;        // "sibling holdback (Amel)", or the kept animal's name
};

struct TPlanRowsWords {
    std::vector<TPairingWords> Pairings;
    std::vector<TPlanWords> Plans;
};

// The rows of the plan's pairings and of its first plans (at most planLimit; 0 is all).
[[nodiscard]] TPlanRowsWords PlanRows(const TCollection& collection, const TPlanResult& plan,
                                      std::string_view decimalSeparator, std::size_t planLimit = 0);

[[nodiscard]] const std::string& PairingCellText(TPairingColumn column, const TPairingWords& row);
[[nodiscard]] const std::string& PlanCellText(TPlanColumn column, const TPlanWords& row);

// --- Proving a het -----------------------------------------------------------------

struct TProofMateWords {
    TAnimalId Mate = 0;
    std::string Name;
    std::string ProofChance;     // that a clutch of the pairing shows it: "75.00%"
    std::string AfterNone;       // "33.33% (1/3)": het still, when no baby showed it
    std::string ExactAfterNone;  // the fraction whole
};

[[nodiscard]] std::vector<TProofMateWords> ProofMateRows(const TCollection& collection, const TProofResult& proof,
                                                         std::string_view decimalSeparator);

// "Blaze: 66.67% (2/3) het Amel".
[[nodiscard]] std::string ProofHeadline(std::string_view name, const TProofResult& proof, std::string_view trait,
                                        std::string_view decimalSeparator);
// "No kept mate can show whether Blaze carries Amel."
[[nodiscard]] std::string NoProvingMate(std::string_view name, std::string_view trait, bool homozygous = false);
enum class TProofColumn { Mate, ProofChance, Eggs95, Eggs99, AfterNone };

// "Proof in 8" for the proof chance's column (of a clutch of 8), "Eggs for
// 95%", ...
[[nodiscard]] std::string ProofHeading(TProofColumn column, int clutch);

}  // namespace clutchcast
