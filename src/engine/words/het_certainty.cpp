/*
 * Looks up a certainty's row in the label table to word a het claim or give its exact fraction.
 */
#include "engine/words/het_certainty.h"

namespace clutchcast {

std::string HetPrefix(THetCertainty certainty)
{
    // Without this case a sure het would begin "100% het ".
    if (certainty == THetCertainty::Certain) {
        return "het ";
    }
    return std::string(CertaintyLabel(certainty).Label) + " het ";
}

TFraction CertaintyChance(THetCertainty certainty)
{
    const TCertaintyLabel& label = CertaintyLabel(certainty);
    return {label.Numerator, label.Denominator};
}

}  // namespace clutchcast
