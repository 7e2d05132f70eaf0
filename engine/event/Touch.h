#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {

// One finger on the screen. Locations are in design units of the scene (y up); the director
// converts them from window pixels before dispatch.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    const Vec2& getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }

    // A new position of the same finger.
    void moveTo(const Vec2& location) {
        _previousLocation = _location;
        _location = location;
    }

    bool init(int id, const Vec2& location) {
        _id = id;
        _location = _previousLocation = _startLocation = location;
        return true;
    }

private:
    int _id = 0;
    Vec2 _location, _previousLocation, _startLocation;
};

inline Touch* Touch::create(int id, const Vec2& location) { return createAutoreleased<Touch>(id, location); }

}  // namespace engine
