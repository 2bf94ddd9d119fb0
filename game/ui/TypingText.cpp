/*
 * Supplies the mission briefings as one fixed table and hands it to the BriefingTypewriter base
 * when the object is constructed. The class adds no typing logic here: the text lives in
 * Briefings, and what is done with it is left to the base.
 */
#include "game/ui/TypingText.h"

namespace game {

// The table is built from constants and shared by every caller. Position is an entry's only
// identity, so inserting or removing a line shifts all later ones. Repeated texts hold places of
// their own: the entries at index 0 and 26 are the same, as are those at 9 and 29. Keep the comma
// after each string, because C++ joins neighbouring literals and a lost comma would merge two
// briefings into one.
const LevelMessages& TypingText::Briefings() {
    static constexpr LevelMessages kBriefings = {
        "A Suicide bomber is coming kill him before he cause damage",
        "A drug dealer bribed a cop and will give briefcase to the cop. The briefcase is full of money. Kill both of them",
        "We have identified that the Robbers who robbed the bank a month ago trying to escape the city. Don't let them escape",
        "We have got information that former federal agent is going to sell the top secrets. Kill him",
        "Terrorist attacked on airport and Capture civilians as hostage.Kill the Terrorists",
        "A man planned to hijack the aircraft. He reached at airport. Kill him before its too late",
        "The guy with briefcase is a blackmailer. Your task is to kill him",
        "It look like a cartrl leader sent one of his best sniper to try and kill you!you don't have much time to think,that chopper flying near you has a sniper inside!Save yourself",
        "A man strongly related to bomb blast in blue area is trying to escape. Make sure tha doesn't happen",
        "An it Guy is Assisting his gang in an on-going operation.Eliminate him before he succeeds",
        "The Guy carrying the Briefcase just stole some intelligent documents.Eliminate Him",
        "Take a Clean Shot Before He Get Into The Helicopter",
        "Secret Service got the information about terrorist meeting kill him Bustered",
        "Evil Enemies are taking MR.john's family a hostage.shootout the man holding Gun",
        "A man planned an explosive renage and is about to makes it real!.A lookout warned us that he might be using a red cellphone to trigger the bomb.Act fast.",
        "We found that a small leader of the gang was hanging around with a cell fone.kill him",
        "Eliminate terrorist.Kill the terrorist on the roof top",
        "Some terrorist are on the run from police.Terrorist kill the police.Go and kill terrorist",
        "Secret Service got the information about terrorist meeting.Terrorists are meeting at Building kill them",
        "Stop the serial killer.Knife in his hand.Kill him before he harms anyone",
        "A double agent is selling our Country secrets kill him",
        "Terrorist attacked on Bank and Capture civilians as hostage..Kill the Terrorists",
        "Enemy has identify our secret agent.Save Him",
        "Stop the serial killer.Gun in his hand.Kill him before he harms cavillians",
        "A mole is going in a meeting to sell top secrets.Kill him before he leak our secrets",
        "Eliminate the hostage taker,Be carefully!Kill Him",
        "A Suicide bomber is coming kill him before he cause damage",
        "A terrorits activity is be planned.Kill the bkue shirt guy.He is leading the group",
        "A small gange of leader is identify. Take a Clean Shot Before He Get Into The Car",
        "An it Guy is Assisting his gang in an on-going operation.Eliminate him before he succeeds",    };
    // Static storage keeps the returned reference valid for the rest of the program.
    return kBriefings;
}

// The base is constructed before anything of this class, so its argument must not depend on this
// object's state; Briefings reads only its own static table.
TypingText::TypingText() : BriefingTypewriter(Briefings(), true) {}

} // namespace game
