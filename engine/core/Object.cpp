/*
 * Keeps the process-wide slot table that lets an ObjectId be tested after its object is gone.
 * Construction takes the last freed slot, or appends one, and copies its generation into the id;
 * IsAlive compares the two.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct ObjectTable {
    std::vector<std::uint32_t> generations{0};  // slot 0 is reserved for "no object"
    std::vector<std::uint32_t> freeSlots;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

} // namespace

Object::Object() {
    ObjectTable& table = Table();
    if (table.freeSlots.empty()) {
        id_.index = static_cast<std::uint32_t>(table.generations.size());
        table.generations.push_back(1);
    } else {
        id_.index = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    id_.generation = table.generations[id_.index];
}

Object::~Object() {
    ObjectTable& table = Table();
    // Makes every id handed out for this object stale before the slot can be reused.
    ++table.generations[id_.index];
    table.freeSlots.push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) {
    const ObjectTable& table = Table();
    return id.index != 0 && id.index < table.generations.size() && table.generations[id.index] == id.generation;
}

} // namespace engine
