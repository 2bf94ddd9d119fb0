/*
 * Supplies the fixed mission titles to the shared typewriter base, which is given the whole table
 * once, when the component is constructed.
 */
#include "game/ui/TypingText1.h"

namespace game {

const LevelMessages& TypingText1::Titles() {
    // A row's position is its level index, so inserting or removing a row shifts the title of
    // every level after it. Static storage keeps the returned reference valid after the call.
    static constexpr LevelMessages kTitles = {
        "KILL THE SUICIDE BOMBER ",
        "DRUG DEALER MEETING.",
        "KILL THE ROBBERS",
        "THE MEETING",
        " A TERRORIST CAPTURE A CIVILLIANS",
        "KILL THE GUY HOLDING GUN",
        "KILL THE GUY WITH BRIEFCASE",
        "ELIMINATE THE SNIPER.",
        "KIll THE SUICIDE BOMBER",
        "IT ASISTANCE.",
        "BRIEFCASE SECRET.",
        "AGENT IS GO TO MEETING.",
        "SECRET AGENT AND  TERRORIST  MEETING",
        "TOO SOPHISTICATED.",
        "kill THE BOMBAR WITH A CELL PHONE",
        "Leader of Gang is CALLING",
        "   ROOF TOP SHOOTING  ",
        "  STOP IN TRACK ",
        "SECRET AGENT AND  TERRORIST  MEETING ON BUILDING.",
        "KILLER CHASING",
        "SECRET AGENT IS WAITING",
        "A TERRORIST CAPTURE A CIVILLIANS.",
        "RECUSE THE AGENT",
        "KILLER RUNNING WITH GUN",
        "ALERT! SECRET AGNENT IS MEETING HOSTAHGE",
        "HOSTAGE IN DIFFICULT SITUATION",
        "BOMBER IS COMING Toward school",
        "   SECRET MEETING  ",
        "Clean Shot Him",
        "HACKER ASISTANCE",    };
    return kTitles;
}

// Titles() is static, so it can be called here before the base is built.
TypingText1::TypingText1() : BriefingTypewriter(Titles(), false) {}

} // namespace game
