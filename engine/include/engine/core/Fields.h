#pragma once
// Serialised fields. A component or record lists its fields once, in declaration order:
//
//     void Visit(FieldVisitor& v) override { GW_FIELD(v, speed); GW_FIELD(v, target); }
//
// The same list serves scene loading, save records, automation queries and debugging.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace gw {

class GameObject;

/// Type-erased slot for a reference field (Ref<GameObject>, Ref<Transform>, Ref<SomeComponent>).
class RefSlot {
public:
    virtual ~RefSlot() = default;
    /// The object the reference points at (the component's owner for component refs), or null.
    virtual GameObject* Target() const = 0;
    /// Points the reference at `target` (null clears it). False when `target` lacks the type.
    virtual bool Assign(GameObject* target) = 0;
    virtual const char* TypeLabel() const = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    /// True when the visitor writes values into the fields (loading), false when it reads them.
    virtual bool Loading() const = 0;

    // A null name means "the next element of the array being visited".
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, std::int64_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vector2& v) = 0;
    virtual void Value(const char* name, Vector3& v) = 0;
    virtual void Value(const char* name, Quaternion& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Reference(const char* name, RefSlot& slot) = 0;

    /// Enters a nested record. Returns false (and the caller skips it) when loading and absent.
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;
    /// Enters a list. When loading, `size` receives the stored length; otherwise it is read.
    virtual bool BeginArray(const char* name, std::size_t& size) = 0;
    virtual void EndArray() = 0;
    /// When loading: false when the last value was there but of the wrong type (a list entry
    /// that is then left out rather than read as a default).
    virtual bool LastValueRead() const { return true; }
};

class Component;
template <class T>
T* ResolveComponent(GameObject* go);  // defined in GameObject.h

template <class T>
class RefSlotOf final : public RefSlot {
public:
    explicit RefSlotOf(Ref<T>& ref) : ref_(ref) {}
    GameObject* Target() const override;
    bool Assign(GameObject* target) override;
    const char* TypeLabel() const override { return "reference"; }

private:
    Ref<T>& ref_;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
concept VisitableRecord = requires(T& t, FieldVisitor& v) { t.Visit(v); };

template <class T>
void Visit(FieldVisitor& v, const char* name, T& field) {
    if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(field);
        v.Value(name, raw);
        if (v.Loading()) field = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, unsigned> || std::is_same_v<T, std::uint8_t> ||
                         std::is_same_v<T, short>) {
        int raw = static_cast<int>(field);
        v.Value(name, raw);
        if (v.Loading()) field = static_cast<T>(raw);
    } else if constexpr (IsRef<T>::value) {
        RefSlotOf slot(field);
        v.Reference(name, slot);
    } else if constexpr (IsVector<T>::value) {
        std::size_t size = field.size();
        if (!v.BeginArray(name, size)) return;
        if (v.Loading()) {
            // Entries of the wrong type are left out: read as defaults they would make
            // things out of nothing (a survivor from a stray number).
            using Element = typename T::value_type;
            T read;
            for (std::size_t i = 0; i < size; ++i) {
                Element element = i < field.size() ? std::move(field[i]) : Element{};
                bool fits = true;
                if constexpr (std::is_same_v<Element, bool>) {
                    bool b = element;
                    Visit(v, nullptr, b);
                    element = b;
                    fits = v.LastValueRead();
                } else if constexpr (VisitableRecord<Element>) {
                    fits = v.BeginObject(nullptr);
                    if (fits) {
                        element.Visit(v);
                        v.EndObject();
                    }
                } else {
                    Visit(v, nullptr, element);
                    fits = v.LastValueRead();
                }
                if (fits) read.push_back(std::move(element));
            }
            field = std::move(read);
        } else {
            for (auto& element : field) {
                if constexpr (std::is_same_v<typename T::value_type, bool>) {
                    bool b = element;
                    Visit(v, nullptr, b);
                    element = b;
                } else {
                    Visit(v, nullptr, element);
                }
            }
        }
        v.EndArray();
    } else if constexpr (IsStdArray<T>::value) {
        std::size_t size = field.size();
        if (!v.BeginArray(name, size)) return;
        for (std::size_t i = 0; i < field.size() && i < size; ++i) Visit(v, nullptr, field[i]);
        v.EndArray();
    } else if constexpr (VisitableRecord<T>) {
        if (!v.BeginObject(name)) return;
        field.Visit(v);
        v.EndObject();
    } else {
        v.Value(name, field);
    }
}

}  // namespace gw

#define GW_FIELD(visitor, field) ::gw::Visit(visitor, #field, field)
