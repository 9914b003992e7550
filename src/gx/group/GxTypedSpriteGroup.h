// A sprite made of member sprites held in an inner group. It has no graphic of its own: moving, turning,
// fading or flagging it does the same to every member, and its width and height are its members' bounds.
// Members keep absolute world positions; the group's position is a handle that moves them together.
#pragma once
#include "gx/GxCamera.h"
#include "gx/GxSprite.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/group/IGxTypedGroup.h"
#include "gx/math/GxCallbackPoint.h"
#include "gx/math/GxPoint.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Spreads sprite operations over a set of members by overriding the sprite's setters. A setter
// compares the new value with the stored one, hands a small per-member transform to
// transformChildren, and then stores the value, so the old value is still there when a difference
// or ratio is worked out. Position, angle and alpha travel as such relative changes, which keeps
// the members' layout and individual differences; flags, colour, blend and the like overwrite the
// member's value. Offset, origin, scale and scroll factor have no setter here and reach the
// members through callback points instead. add brings a sprite into the group's terms before the
// inner group stores it, and once destroy has dropped the inner group, the calls that test for it
// fall back to null, zero, -1 or no action.
template <typename T>
class GxTypedSpriteGroup : public GxSprite, public IGxTypedGroup
{
public:
    using Group = GxTypedGroup<T>;
    using Member = std::shared_ptr<T>;
    using DoubleTransform = void (GxTypedSpriteGroup::*)(T&, double);

    /// An empty group at (x, y); maxSize 0 means no limit.
    explicit GxTypedSpriteGroup(double groupX = 0, double groupY = 0, std::int32_t groupMaxSize = 0)
        : GxSprite(groupX, groupY)
    {
        // The inner group is still null at this point, so a callback fired while the points get
        // their starting values finds no members and returns at once in transformChildren.
        initGroupVars();
        group = std::make_shared<Group>(groupMaxSize);
    }

    // This body runs before the unique_ptr members free the points and before the sprite's own
    // destructor. The inherited raw pointers are cleared here because they would otherwise dangle
    // by the time the base part sees them.
    ~GxTypedSpriteGroup() override
    {
        // The callback points are this group's own; the sprite part must not give them to a pool.
        offset = origin = scale = scrollFactor = nullptr;
    }

    // --- members
    /// Offsets the sprite by the group's position, scales its alpha and shares the group's scroll factor and
    /// cameras, then adds it. A sprite that is already a member, or that a full group refuses, is not touched.
    Member add(Member sprite)
    {
        if (!sprite || !group)
            return sprite;
        // Both refusals are tested before anything is changed, since the steps below are not
        // idempotent: adding a member twice would offset it twice. A group at its limit still
        // takes a sprite when a slot is empty, which is what getFirstNull reports; only a limit
        // reached with no empty slot refuses.
        if (indexOf(sprite) >= 0 || (group->maxSize > 0 && group->length >= group->maxSize && group->getFirstNull() < 0))
            return sprite;
        // The sprite's position is read as relative to the group and becomes a world position: a
        // sprite at (5, 5) added to a group at (100, 50) ends at (105, 55).
        sprite->set_x(sprite->x + x);
        sprite->set_y(sprite->y + y);
        // Must come before the multiplication below, which turns the sprite's alpha into 0 and
        // loses the value. set_alpha looks it up when the group becomes visible again.
        if (alpha == 0)
            _ownAlpha[sprite.get()] = sprite->alpha;
        sprite->set_alpha(sprite->alpha * alpha);
        sprite->scrollFactor->set_x(scrollFactor->x);
        sprite->scrollFactor->set_y(scrollFactor->y);
        sprite->set_cameras(_cameras);
        return group->add(sprite);
    }

    /// Makes the member's position relative to the group again and drops its cameras, then removes it; a
    /// sprite that is no member is left alone (null).
    Member remove(const Member& sprite, bool splice = false)
    {
        // The membership test matters because the subtraction below would shift a sprite that was
        // never offset by this group.
        if (!sprite || !group || indexOf(sprite) < 0)
            return nullptr;
        sprite->set_x(sprite->x - x);
        sprite->set_y(sprite->y - y);
        sprite->set_cameras(nullptr);
        // The map is keyed by raw address, so an entry must go with its member; a sprite created
        // later at the same address would otherwise inherit the old alpha.
        _ownAlpha.erase(sprite.get());
        return group->remove(sprite, splice);
    }

    Member replace(const Member& oldSprite, Member newSprite) { return group ? group->replace(oldSprite, newSprite) : nullptr; }
    Member recycle(const core::ClassInfo* objectClass = nullptr, const typename Group::Factory& factory = nullptr,
                   bool force = false)
    {
        return group ? group->recycle(objectClass, factory, force) : nullptr;
    }
    void sort(const typename Group::Comparison& function, std::int32_t order = -1)
    {
        if (group)
            group->sort(function, order);
    }
    Member getFirstAvailable(const core::ClassInfo* objectClass = nullptr, bool force = false) const
    {
        return group ? group->getFirstAvailable(objectClass, force) : nullptr;
    }
    [[nodiscard]] std::int32_t getFirstNull() const { return group ? group->getFirstNull() : -1; }
    [[nodiscard]] Member getFirstExisting() const { return group ? group->getFirstExisting() : nullptr; }
    [[nodiscard]] Member getFirstAlive() const { return group ? group->getFirstAlive() : nullptr; }
    [[nodiscard]] Member getFirstDead() const { return group ? group->getFirstDead() : nullptr; }
    // Gives -1 once the inner group is gone, so that state can be told from a count of zero.
    [[nodiscard]] std::int32_t countLiving() const { return group ? group->countLiving() : -1; }
    [[nodiscard]] std::int32_t countDead() const { return group ? group->countDead() : -1; }
    Member getRandom(std::int32_t startIndex = 0, std::int32_t endIndex = 0) const
    {
        return group ? group->getRandom(startIndex, endIndex) : nullptr;
    }
    [[nodiscard]] GxTypedGroupIterator<T> iterator(typename Group::Filter filter = nullptr) const
    {
        return group->iterator(std::move(filter));
    }
    // Here and in the variants below, the walk is the inner group's own; the function receives
    // members in world positions, not relative to the group.
    void forEach(const typename Group::Walker& function, bool recurse = false)
    {
        if (group)
            group->forEach(function, recurse);
    }
    void forEachAlive(const typename Group::Walker& function, bool recurse = false)
    {
        if (group)
            group->forEachAlive(function, recurse);
    }
    void forEachDead(const typename Group::Walker& function, bool recurse = false)
    {
        if (group)
            group->forEachDead(function, recurse);
    }
    void forEachExists(const typename Group::Walker& function, bool recurse = false)
    {
        if (group)
            group->forEachExists(function, recurse);
    }
    void forEachOfType(const core::ClassInfo& objectClass, const typename Group::Walker& function, bool recurse = false)
    {
        if (group)
            group->forEachOfType(objectClass, function, recurse);
    }
    /// Drops the members without destroying them; they keep what they received.
    void clear()
    {
        if (group)
            group->clear();
        // Forgets the saved alphas together with the members, for the same reason as in remove:
        // the keys are addresses that may be used again.
        _ownAlpha.clear();
    }

    [[nodiscard]] std::int32_t get_length() const override { return group ? group->length : 0; }
    [[nodiscard]] std::int32_t get_maxSize() const { return group ? group->maxSize : 0; }
    std::int32_t set_maxSize(std::int32_t size) { return group ? group->set_maxSize(size) : 0; }
    /// The inner group's slots; empty after destroy.
    [[nodiscard]] const std::vector<Member>& get_members() const
    {
        // The method returns a reference, so there must be a lasting empty list to refer to when
        // the inner group is null. Being static, it is shared by the groups of one member type.
        static const std::vector<Member> noMembers;
        return group ? group->members : noMembers;
    }
    // Together with get_length, this lets code that holds only an IGxTypedGroup go through the
    // slots without knowing the member type.
    [[nodiscard]] GxBasic* memberAt(std::int32_t index) const override { return group ? group->memberAt(index) : nullptr; }
    [[nodiscard]] std::shared_ptr<GxBasic> sharedMemberAt(std::int32_t index) const override
    {
        return group ? group->sharedMemberAt(index) : nullptr;
    }

    // --- passing changes on
    /// function(member, value) for every non-empty slot, existing or not.
    template <typename V>
    void transformChildren(void (GxTypedSpriteGroup::*function)(T&, V), V value)
    {
        if (!group)
            return;
        // Walks by index and reads the size again on each pass, so the loop stays within the list
        // even if a member's setter changes it; an iterator could be invalidated by the same
        // change.
        for (std::size_t i = 0; i < group->members.size(); ++i)
            if (T* sprite = group->members[i].get())
                (this->*function)(*sprite, value);
    }

    /// functions[i](member, values[i]) for every existing member; nothing when values are short.
    void multiTransformChildren(const std::vector<DoubleTransform>& functions, const std::vector<double>& values)
    {
        // The size test runs before any member is touched, so short values change nothing rather
        // than applying some of the functions. Surplus values are ignored.
        if (!group || functions.size() > values.size())
            return;
        for (std::size_t i = 0; i < group->members.size(); ++i)
        {
            T* sprite = group->members[i].get();
            // Unlike transformChildren, this skips members that do not exist, so setPosition
            // leaves those where they are while set_x and set_y move them too.
            if (sprite == nullptr || !sprite->exists)
                continue;
            for (std::size_t f = 0; f < functions.size(); ++f)
                (this->*functions[f])(*sprite, values[f]);
        }
    }

    // Each transform applies one kind of change to one member and has the signature
    // transformChildren expects. The first three add a difference and the alpha one multiplies by
    // a factor; those after them overwrite what the member had.
    void xTransform(T& sprite, double dx) { sprite.set_x(sprite.x + dx); }
    void yTransform(T& sprite, double dy) { sprite.set_y(sprite.y + dy); }
    void angleTransform(T& sprite, double da) { sprite.set_angle(sprite.angle + da); }
    void alphaTransform(T& sprite, double factor) { sprite.set_alpha(sprite.alpha * factor); }
    void facingTransform(T& sprite, std::int32_t value) { sprite.set_facing(value); }
    void flipXTransform(T& sprite, bool value) { sprite.set_flipX(value); }
    void flipYTransform(T& sprite, bool value) { sprite.set_flipY(value); }
    void movesTransform(T& sprite, bool value) { sprite.set_moves(value); }
    void immovableTransform(T& sprite, bool value) { sprite.set_immovable(value); }
    void pixelPerfectTransform(T& sprite, std::optional<bool> value) { sprite.set_pixelPerfectRender(value); }
    void gColorTransform(T& sprite, std::uint32_t value) { sprite.set_color(value); }
    void blendTransform(T& sprite, std::optional<kit::BlendMode> value) { sprite.set_blend(value); }
    void visibleTransform(T& sprite, bool value) { sprite.set_visible(value); }
    void activeTransform(T& sprite, bool value) { sprite.set_active(value); }
    void solidTransform(T& sprite, bool value) { sprite.set_solid(value); }
    void aliveTransform(T& sprite, bool value) { sprite.set_alive(value); }
    void existsTransform(T& sprite, bool value) { sprite.set_exists(value); }
    void camerasTransform(T& sprite, std::shared_ptr<GxCameraList> value) { sprite.set_cameras(std::move(value)); }
    // Copies the group's point into the member's own point, so no member ever holds a pointer to
    // the group's. The member's earlier values are lost: setting the group's scale to 2 gives each
    // member a scale of 2, not twice its own.
    void offsetTransform(T& sprite, GxPoint* point) { sprite.offset->copyFrom(point); }
    void originTransform(T& sprite, GxPoint* point) { sprite.origin->copyFrom(point); }
    void scaleTransform(T& sprite, GxPoint* point) { sprite.scale->copyFrom(point); }
    void scrollFactorTransform(T& sprite, GxPoint* point) { sprite.scrollFactor->copyFrom(point); }

    // --- the sprite's setters, passed on
    double set_x(double value) override
    {
        // Passes on the distance moved, worked out before x is overwritten: going from 10 to 25
        // adds 15 to each member, so one at 40 lands on 55. While the group does not exist, the
        // handle changes alone and the members stay put.
        if (!_skipTransformChildren && exists && x != value)
            transformChildren<double>(&GxTypedSpriteGroup::xTransform, value - x);
        return x = value;
    }
    double set_y(double value) override
    {
        if (!_skipTransformChildren && exists && y != value)
            transformChildren<double>(&GxTypedSpriteGroup::yTransform, value - y);
        return y = value;
    }
    double set_angle(double value) override
    {
        // Adds the turn to each member's own angle: a group going from 30 to 45 turns a member at
        // 10 to 25. Member positions are not changed here.
        if (exists && angle != value)
            transformChildren<double>(&GxTypedSpriteGroup::angleTransform, value - angle);
        return angle = value;
    }
    /// Members keep their own alpha times the group's: a fade to 0 and back shows them again.
    double set_alpha(double value) override
    {
        // Clamped first, so the comparisons with 0 below cover negative input as well and the
        // ratio never uses a value above 1.
        value = std::clamp(value, 0.0, 1.0);
        if (exists && alpha != value && group)
        {
            // Three cases follow, since a ratio cannot be taken from an alpha of 0. With a group
            // at 0.5 and a member showing 0.4, a change to 0.25 multiplies by 0.25 / 0.5 and gives
            // 0.2.
            if (alpha > 0 && value == 0)
            {
                // Dividing by the group's present alpha recovers the member's own: 0.4 shown under
                // a group at 0.5 is stored as 0.8. This has to happen before the members are
                // multiplied by 0.
                for (const Member& sprite : group->members)
                    if (sprite)
                        _ownAlpha[sprite.get()] = sprite->alpha / alpha;
                transformChildren<double>(&GxTypedSpriteGroup::alphaTransform, 0);
            }
            else if (alpha > 0)
                transformChildren<double>(&GxTypedSpriteGroup::alphaTransform, value / alpha);
            else
            {
                // Coming back from 0, each member gets its saved alpha times the new one, so a
                // stored 0.8 with the group at 0.25 shows as 0.2. A member with no saved entry is
                // scaled from the alpha it has now.
                for (const Member& sprite : group->members)
                    if (sprite)
                    {
                        const auto it = _ownAlpha.find(sprite.get());
                        sprite->set_alpha((it != _ownAlpha.end() ? it->second : sprite->alpha) * value);
                    }
                // With the group's alpha above 0 the ratio works again, so the saved values are
                // dropped; keeping them would leave addresses of members that may since have gone.
                _ownAlpha.clear();
            }
        }
        return alpha = value;
    }
    std::int32_t set_facing(std::int32_t value) override
    {
        if (exists && facing != value)
            transformChildren<std::int32_t>(&GxTypedSpriteGroup::facingTransform, value);
        return facing = value;
    }
    bool set_flipX(bool value) override
    {
        if (exists && flipX != value)
            transformChildren<bool>(&GxTypedSpriteGroup::flipXTransform, value);
        return flipX = value;
    }
    bool set_flipY(bool value) override
    {
        if (exists && flipY != value)
            transformChildren<bool>(&GxTypedSpriteGroup::flipYTransform, value);
        return flipY = value;
    }
    bool set_moves(bool value) override
    {
        if (exists && moves != value)
            transformChildren<bool>(&GxTypedSpriteGroup::movesTransform, value);
        return moves = value;
    }
    bool set_immovable(bool value) override
    {
        if (exists && immovable != value)
            transformChildren<bool>(&GxTypedSpriteGroup::immovableTransform, value);
        return immovable = value;
    }
    std::uint32_t set_color(std::uint32_t value) override
    {
        // The comparison is with the group's own stored colour, not the members'. Setting the same
        // colour again therefore does not repaint a member that was coloured separately; the other
        // overwriting setters work the same way.
        if (exists && color != value)
            transformChildren<std::uint32_t>(&GxTypedSpriteGroup::gColorTransform, value);
        return color = value;
    }
    std::optional<kit::BlendMode> set_blend(std::optional<kit::BlendMode> value) override
    {
        if (exists && blend != value)
            transformChildren<std::optional<kit::BlendMode>>(&GxTypedSpriteGroup::blendTransform, value);
        return blend = value;
    }
    std::optional<bool> set_pixelPerfectRender(std::optional<bool> value) override
    {
        if (exists && pixelPerfectRender != value)
            transformChildren<std::optional<bool>>(&GxTypedSpriteGroup::pixelPerfectTransform, value);
        return GxObject::set_pixelPerfectRender(value);
    }
    bool set_visible(bool value) override
    {
        if (exists && visible != value)
            transformChildren<bool>(&GxTypedSpriteGroup::visibleTransform, value);
        return GxBasic::set_visible(value);
    }
    bool set_active(bool value) override
    {
        if (exists && active != value)
            transformChildren<bool>(&GxTypedSpriteGroup::activeTransform, value);
        return GxBasic::set_active(value);
    }
    bool set_solid(bool value) override
    {
        if (exists && get_solid() != value)
            transformChildren<bool>(&GxTypedSpriteGroup::solidTransform, value);
        return GxObject::set_solid(value);
    }
    bool set_exists(bool value) override
    {
        // Not guarded by exists, unlike most setters here: it is the flag being changed, and with
        // the guard a group that does not exist could not bring its members back.
        if (exists != value)
            transformChildren<bool>(&GxTypedSpriteGroup::existsTransform, value);
        return GxBasic::set_exists(value);
    }
    bool set_alive(bool value) override
    {
        if (alive != value)
            transformChildren<bool>(&GxTypedSpriteGroup::aliveTransform, value);
        return GxBasic::set_alive(value);
    }
    std::shared_ptr<GxCameraList> set_cameras(std::shared_ptr<GxCameraList> value) override
    {
        // Compares the shared pointers, not the lists' contents, and hands the same list object to
        // every member, so the members share it with the group.
        if (get_cameras() != value)
            transformChildren<std::shared_ptr<GxCameraList>>(&GxTypedSpriteGroup::camerasTransform, value);
        return GxBasic::set_cameras(value);
    }

    // --- life cycle
    void update(double elapsed) override
    {
        // Members are updated before the group's own motion step, which runs only while moves is
        // set.
        if (group)
            group->update(elapsed);
        if (moves)
            updateMotion(elapsed);
    }
    void draw() override
    {
        if (group)
            group->draw();
    }
    void kill() override
    {
        GxBasic::kill();
        if (group)
            group->kill();
    }
    void revive() override
    {
        GxBasic::revive();
        if (group)
            group->revive();
    }
    /// Once: the callback points, the inner group (and so every member), then the sprite part.
    void destroy() override
    {
        if (_destroyed)
            return;
        // The points are shut down and the inherited pointers cleared before the sprite part is
        // destroyed, because that part would treat them as its own pooled points. The objects
        // themselves stay owned by the unique_ptr members until the destructor.
        for (std::unique_ptr<GxCallbackPoint>* point : {&_offset, &_origin, &_scale, &_scrollFactor})
            if (*point)
                (*point)->destroy();
        offset = origin = scale = scrollFactor = nullptr;
        if (group)
            group->destroy();
        group = nullptr;
        _ownAlpha.clear();
        GxSprite::destroy();
    }
    /// Moves the existing members with the group.
    void setPosition(double newX = 0, double newY = 0) override
    {
        // Both differences are taken from the old position and applied in one pass: moving from
        // (10, 10) to (30, 15) shifts each existing member by (20, 5).
        multiTransformChildren({&GxTypedSpriteGroup::xTransform, &GxTypedSpriteGroup::yTransform},
                               {newX - x, newY - y});
        // The members have already moved, so the setters must only store the new values; without
        // the flag they would shift the members a second time. It has to be cleared afterwards, or
        // later changes to x and y would no longer reach the members.
        _skipTransformChildren = true;
        set_x(newX);
        set_y(newY);
        _skipTransformChildren = false;
    }
    /// Back to life at the position; every member is reset where it stands, so the layout is kept.
    void reset(double resetX, double resetY) override
    {
        // Reviving comes first because setPosition passes over members that do not exist. The
        // members are then reset at the positions they were just moved to, not at the group's:
        // with a move from (0, 0) to (100, 0), a member at (5, 0) is reset at (105, 0).
        revive();
        setPosition(resetX, resetY);
        if (!group)
            return;
        for (std::size_t i = 0; i < group->members.size(); ++i)
            if (T* sprite = group->members[i].get())
                sprite->reset(sprite->x, sprite->y);
    }
    std::shared_ptr<GxSprite> clone() override
    {
        // The copy takes this group's position and size limit, and each cloned member goes in
        // through add. clone returns the base sprite type, so the result is cast back to T and
        // left out if the cast fails.
        auto copy = std::make_shared<GxTypedSpriteGroup<T>>(x, y, group ? group->maxSize : 0);
        if (group)
            for (const Member& sprite : group->members)
                if (sprite)
                    if (auto member = std::dynamic_pointer_cast<T>(sprite->clone()))
                        copy->add(member);
        return copy;
    }

    // --- queries over the members
    [[nodiscard]] double get_width() const override
    {
        return extent([](const T& s) { return s.x; }, [](const T& s) { return s.get_width(); });
    }
    [[nodiscard]] double get_height() const override
    {
        return extent([](const T& s) { return s.y; }, [](const T& s) { return s.get_height(); });
    }
    [[nodiscard]] bool isOnScreen(GxCamera* camera = nullptr) override
    {
        // This and the two point tests below ask only members that exist and are visible, and stop
        // at the first one that answers true.
        return anyShown([&](T& sprite) { return sprite.isOnScreen(camera); });
    }
    bool overlapsPoint(GxPoint* point, bool inScreenSpace = false, GxCamera* camera = nullptr) override
    {
        return anyShown([&](T& sprite) { return sprite.overlapsPoint(point, inScreenSpace, camera); });
    }
    bool pixelsOverlapPoint(GxPoint* point, std::int32_t mask = 0xFF, GxCamera* camera = nullptr) override
    {
        return anyShown([&](T& sprite) { return sprite.pixelsOverlapPoint(point, mask, camera); });
    }
    std::optional<std::vector<GxPoint*>> replaceColor(std::uint32_t oldColor, std::uint32_t newColor,
                                                      bool fetchPositions = false) override
    {
        // Collects the members' results in slot order, hidden members included. The point pointers
        // are passed on as they are, not copied. When positions are asked for and nothing matched,
        // the caller gets an empty list rather than nullopt.
        std::vector<GxPoint*> positions;
        if (group)
            for (std::size_t i = 0; i < group->members.size(); ++i)
                if (T* sprite = group->members[i].get())
                    if (auto found = sprite->replaceColor(oldColor, newColor, fetchPositions); found && fetchPositions)
                        positions.insert(positions.end(), found->begin(), found->end());
        if (!fetchPositions)
            return std::nullopt;
        return positions;
    }

    // --- sprite operations a group has no use for
    GxSprite& loadGraphicFromSprite(GxSprite&) override { return *this; }
    // The graphic loaders return the group itself so that chained calls still work, though nothing
    // is loaded.
    GxSprite& loadGraphic(const GxImageSource&, bool = false, std::int32_t = 0, std::int32_t = 0, bool = false,
                          const std::optional<std::string>& = std::nullopt) override
    {
        return *this;
    }
    GxSprite& loadRotatedGraphic(const GxImageSource&, std::int32_t = 16, std::int32_t = -1, bool = false,
                                 bool = false, const std::optional<std::string>& = std::nullopt) override
    {
        return *this;
    }
    GxSprite& makeGraphic(std::int32_t, std::int32_t, std::uint32_t = 0xFFFFFFFF, bool = false,
                          std::optional<std::string> = std::nullopt) override
    {
        return *this;
    }
    void resetHelpers() override {}
    void stamp(GxSprite&, std::int32_t = 0, std::int32_t = 0) override {}
    void updateColorTransform() override {}
    void calcFrame(bool = false) override {}
    [[nodiscard]] std::shared_ptr<kit::BitmapData> get_pixels() const override { return nullptr; }
    std::shared_ptr<kit::BitmapData> set_pixels(std::shared_ptr<kit::BitmapData> value) override { return value; }
    std::shared_ptr<GxFrame> set_frame(std::shared_ptr<GxFrame> value) override { return value; }
    std::shared_ptr<GxFramesCollection> set_frames(std::shared_ptr<GxFramesCollection> value) override
    {
        return value;
    }
    // Width and height are computed from the members on every read, so there is nothing to store;
    // the value is only handed back.
    double set_width(double value) override { return value; }
    double set_height(double value) override { return value; }

    /// Holds the members; null after destroy.
    std::shared_ptr<Group> group;
    /// While true, set_x and set_y only store.
    bool _skipTransformChildren = false;

private:
    // The group's own helpers: callback points instead of the sprite's pooled ones, no animation.
    void initGroupVars()
    {
        engineType = 4;
        animation.reset();
        // The sprite's constructor has already filled these four pointers, so its points go back
        // to their pool before the pointers are overwritten; after that nothing else would refer
        // to them.
        for (GxPoint** pooled : {&offset, &origin, &scale, &scrollFactor})
            if (*pooled != nullptr)
                (*pooled)->put();
        // Each callback captures this, which ties the points to this one object; the unique_ptr
        // members also make the class non-copyable. A change to a point sends the whole point to
        // every non-empty slot.
        _offset = std::make_unique<GxCallbackPoint>([this](GxPoint* p) {
            transformChildren<GxPoint*>(&GxTypedSpriteGroup::offsetTransform, p);
        });
        _origin = std::make_unique<GxCallbackPoint>([this](GxPoint* p) {
            transformChildren<GxPoint*>(&GxTypedSpriteGroup::originTransform, p);
        });
        _scale = std::make_unique<GxCallbackPoint>([this](GxPoint* p) {
            transformChildren<GxPoint*>(&GxTypedSpriteGroup::scaleTransform, p);
        });
        _scrollFactor = std::make_unique<GxCallbackPoint>([this](GxPoint* p) {
            transformChildren<GxPoint*>(&GxTypedSpriteGroup::scrollFactorTransform, p);
        });
        // The inherited pointers only borrow the points, so code that works on the base sprite's
        // fields triggers the callbacks too. Replacing an owned point would mean updating its
        // borrowed pointer as well.
        offset = _offset.get();
        origin = _origin.get();
        scale = _scale.get();
        scrollFactor = _scrollFactor.get();
        scale->set(1, 1);
        scrollFactor->set(1, 1);
    }

    // Searches by pointer identity, in time proportional to the number of slots. A null argument
    // would match the first empty slot, so callers rule out null before asking.
    [[nodiscard]] std::int32_t indexOf(const Member& sprite) const
    {
        if (!group)
            return -1;
        for (std::size_t i = 0; i < group->members.size(); ++i)
            if (group->members[i] == sprite)
                return static_cast<std::int32_t>(i);
        return -1;
    }

    // Distance from the lowest near edge to the highest far edge, over every non-empty slot
    // whether shown or not. Members at 10 with size 20 and at 50 with size 5 give 55 - 10 = 45;
    // gaps between members count.
    template <typename Position, typename Size>
    [[nodiscard]] double extent(Position position, Size size) const
    {
        if (!group)
            return 0;
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
        bool any = false;
        for (const Member& sprite : group->members)
        {
            if (!sprite)
                continue;
            any = true;
            low = std::min(low, position(*sprite));
            high = std::max(high, position(*sprite) + size(*sprite));
        }
        // With no members, low and high still hold their infinite starting values, and the
        // subtraction would give minus infinity instead of 0.
        return any ? high - low : 0;
    }

    template <typename Test>
    bool anyShown(Test test)
    {
        if (!group)
            return false;
        for (std::size_t i = 0; i < group->members.size(); ++i)
        {
            T* sprite = group->members[i].get();
            if (sprite != nullptr && sprite->exists && sprite->visible && test(*sprite))
                return true;
        }
        return false;
    }

    std::unique_ptr<GxCallbackPoint> _offset;
    std::unique_ptr<GxCallbackPoint> _origin;
    std::unique_ptr<GxCallbackPoint> _scale;
    std::unique_ptr<GxCallbackPoint> _scrollFactor;
    /// Each member's own alpha while the group's alpha is 0, so it can come back.
    std::unordered_map<const T*, double> _ownAlpha;
};
