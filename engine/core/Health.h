#pragma once
// A component that keeps a character's health: an animal's brain, a character's damage taker.
// Whatever shows health (a bar over an animal, a counter) reads it through this seam, without
// knowing which kind of component keeps it:
//
//   class DamageCharacter : public engine::Behaviour, public engine::Health {
//       float healthLeft() const override { return currentHealth; }
//       float fullHealth() const override { return TotalHealth; }
//   };
//   if (auto* h = object.GetComponent<engine::Health>()) bar.SetFillAmount(h->healthLeft() / h->fullHealth());

namespace engine {

class Health {
public:
    virtual ~Health() = default;
    /// Health left now; may be below 0 once the character is dead.
    virtual float healthLeft() const = 0;
    /// Health the character started with (full health).
    virtual float fullHealth() const = 0;

protected:
    Health() = default;
    Health(const Health&) = default;
    Health& operator=(const Health&) = default;
};

} // namespace engine
