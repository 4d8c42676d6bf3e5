#pragma once
// One saved survivor (a block resident or a quarantined survivor), written field by field in
// this order. The true symptom lists are not stored: they are rebuilt from the evidence.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "game/survivors/SurvivorProfile.h"
#include "game/survivors/SurvivorRecords.h"

namespace gw {

/// A chosen part: slot, variant, and element k = texture index of material k.
struct BodyPartRecord {
    int slot = 0;
    int variant = 0;
    std::vector<int> textureChoices;

    void Visit(FieldVisitor& v) {
        GW_FIELD(v, slot);
        GW_FIELD(v, variant);
        GW_FIELD(v, textureChoices);
    }
};

struct SurvivorSaveRecord {
    int sex = 0;
    SurvivorProfile profile;
    Color hairColour;
    Color beardColour;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    int bedIndex = -1;
    bool settledInQuarantine = false;
    int quarantineDays = 0;
    bool isTurned = false;
    bool isWeakened = false;
    bool vitalsMeasured = false;
    bool housingFlag = false;
    int housingNumber = -1;
    float fatness = 0.f;
    int faceDetailIndex = 0;
    float faceDetailOffset = 0.f;
    std::vector<int> recordedNotInfectors;
    std::vector<int> recordedPossibleInfectors;
    std::vector<int> recordedDefiniteInfectors;
    int reserved = -1;
    std::vector<BodyPartRecord> bodyParts;
    std::vector<NotInfectorEvidence> notInfectorEvidence;
    std::vector<PossibleInfectorEvidence> possibleInfectorEvidence;
    std::vector<DefiniteInfectorEvidence> definiteInfectorEvidence;
    std::vector<int> ordinaryItemIds;
    std::vector<int> contrabandItemIds;
    std::vector<int> signItemIds;

    void Visit(FieldVisitor& v) {
        GW_FIELD(v, sex);
        GW_FIELD(v, profile);
        GW_FIELD(v, hairColour);
        GW_FIELD(v, beardColour);
        GW_FIELD(v, position);
        GW_FIELD(v, rotation);
        GW_FIELD(v, bedIndex);
        GW_FIELD(v, settledInQuarantine);
        GW_FIELD(v, quarantineDays);
        GW_FIELD(v, isTurned);
        GW_FIELD(v, isWeakened);
        GW_FIELD(v, vitalsMeasured);
        GW_FIELD(v, housingFlag);
        GW_FIELD(v, housingNumber);
        GW_FIELD(v, fatness);
        GW_FIELD(v, faceDetailIndex);
        GW_FIELD(v, faceDetailOffset);
        GW_FIELD(v, recordedNotInfectors);
        GW_FIELD(v, recordedPossibleInfectors);
        GW_FIELD(v, recordedDefiniteInfectors);
        GW_FIELD(v, reserved);
        GW_FIELD(v, bodyParts);
        GW_FIELD(v, notInfectorEvidence);
        GW_FIELD(v, possibleInfectorEvidence);
        GW_FIELD(v, definiteInfectorEvidence);
        GW_FIELD(v, ordinaryItemIds);
        GW_FIELD(v, contrabandItemIds);
        GW_FIELD(v, signItemIds);
    }
};

/// The base's entry in the save store: the residents and the quarantine, in admission order.
struct BaseSaveRecord {
    std::vector<SurvivorSaveRecord> survivorsInBase;
    std::vector<SurvivorSaveRecord> survivorsInQuarantine;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, survivorsInBase);
        GW_FIELD(v, survivorsInQuarantine);
    }
};

}  // namespace gw
