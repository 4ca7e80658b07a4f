#pragma once
// A pair of the collection handed to the calculator ("Show in calculator").
// The boxes can hold only what is sure of an animal; the chances of its
// possible hets, and what relatives share, travel as the pair's joint law for
// the odds window.

#include <QString>

#include <vector>

#include "engine/cross/cross.h"
#include "engine/genetics/catalogue_odds.h"

namespace clutchcast::ui {

struct TCalculatorPair {
    TSelection Selection;           // the looks and the sure hets
    QString Title;                  // "Dolly × Smokey"
    std::vector<TLocusJoint> Loci;  // each locus's joint law of the two, from the collection
    bool PossibleHets = false;      // a gene either may carry without being sure of it
};

}  // namespace clutchcast::ui
