/*
 * Words a gene answer for the keeper in three sizes: a full phrase, a short one for table cells,
 * and a bare chance for lines already headed by the gene. Each branches on the answer's kind
 * first, because a clash or a tangle is told in words and only an exact answer has its chance
 * read. Two predicates then tell callers which answers and genes are worth listing.
 */
#include "engine/words/family_texts.h"

#include <cstddef>

#include "engine/cross/catalogue.h"
#include "engine/odds/odds.h"
#include "engine/words/het_certainty.h"
#include "engine/words/readable_chance.h"

namespace clutchcast {

namespace {

const std::string& GeneName(const TGeneAnswer& answer)
{
    return answer.Name;
}

std::string ClaimedNote(const TGeneAnswer& answer)
{
    return answer.Claimed ? " (" + std::string(kClaimedWord) + ")" : std::string();
}

}  // namespace

std::string ChanceText(const TFraction& chance, std::string_view decimalSeparator)
{
    return PercentText(chance, decimalSeparator) + "%";
}

std::string HetAnswerText(const TGeneAnswer& answer, std::string_view decimalSeparator)
{
    if (answer.Kind != TAnswerKind::Exact) {
        return answer.Message;
    }
    const std::string asked = answer.Homozygous ? "homozygous " : "het ";
    // A sure answer drops its percentage: chance 1 gives "het Hypo", while 2/3 goes on to "66.67%
    // het Amel".
    if (answer.Chance.IsOne()) {
        return asked + GeneName(answer) + ClaimedNote(answer);
    }
    return ChanceText(answer.Chance, decimalSeparator) + " " + asked + GeneName(answer);
}

std::string HetAnswerShortText(const TGeneAnswer& answer, std::string_view decimalSeparator)
{
    switch (answer.Kind) {
    case TAnswerKind::Clash:
        return GeneName(answer) + ": records clash";
    case TAnswerKind::TooTangled:
        return GeneName(answer) + ": too tangled to reckon";
    case TAnswerKind::Exact:
        break;
    }
    return HetAnswerText(answer, decimalSeparator);
}

std::string MessageWithoutGene(const TGeneAnswer& answer)
{
    // Headed by the gene, or by its locus when several of its alleles are in
    // play ("Albino: ...").
    const std::size_t colon = answer.Message.find(": ");
    // Only the first ": " is cut, so a later one inside the message stays; a message without any
    // is returned whole.
    return colon == std::string::npos ? answer.Message : answer.Message.substr(colon + 2);
}

std::string WhyChanceText(const TGeneAnswer& answer, std::string_view decimalSeparator)
{
    if (answer.Kind != TAnswerKind::Exact) {
        return MessageWithoutGene(answer);
    }
    if (answer.Claimed) {
        return ChanceText(answer.Chance, decimalSeparator) + ClaimedNote(answer);
    }
    return ChanceText(answer.Chance, decimalSeparator) + " (" + ReadableFraction(answer.Chance, decimalSeparator) + ")";
}

bool MayCarry(const TGeneAnswer& answer)
{
    return answer.Kind != TAnswerKind::Exact || !answer.Chance.IsZero();
}

bool GeneInPlay(const TWhy& why)
{
    // The earlier answer counts too, so a gene that the records have since ruled out is still
    // told.
    return MayCarry(why.Before) || MayCarry(why.Now);
}

}  // namespace clutchcast
