#pragma once
// A survivor's identity document and hidden truth.
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/render/Texture2D.h"
#include "game/survivors/SurvivorTypes.h"

namespace gw {

struct SurvivorProfile {
    std::string firstName;
    std::string lastName;
    std::string sexText;  // "MALE" / "FEMALE"
    int age = 20;
    std::string detailOne;
    std::string detailTwo;
    float temperature = 36.f;  // degrees Celsius
    float pulse = 70.f;        // beats per minute, always whole
    DetectorSignal detectorSignal = DetectorSignal::None;
    /// The 512 x 512 portrait; rendered, never saved.
    std::shared_ptr<Texture2D> photo;
    bool isInfected = false;

    void Visit(FieldVisitor& v) {
        GW_FIELD(v, firstName);
        GW_FIELD(v, lastName);
        GW_FIELD(v, sexText);
        GW_FIELD(v, age);
        GW_FIELD(v, detailOne);
        GW_FIELD(v, detailTwo);
        GW_FIELD(v, temperature);
        GW_FIELD(v, pulse);
        GW_FIELD(v, detectorSignal);
        GW_FIELD(v, isInfected);
    }
};

}  // namespace gw
