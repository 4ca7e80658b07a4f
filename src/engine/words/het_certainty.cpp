#include "engine/words/het_certainty.h"

namespace clutchcast {

TFraction CertaintyChance(THetCertainty certainty)
{
    const TCertaintyLabel& label = CertaintyLabel(certainty);
    return {label.Numerator, label.Denominator};
}

}  // namespace clutchcast
