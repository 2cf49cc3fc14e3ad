// The field an object of the board belongs to.
#pragma once

#include "level/level_types.h"

namespace Brisvale::Scripts::Level {

class IField {
public:
    virtual ~IField() = default;
    virtual FieldBoard* GetField() = 0;
};

}  // namespace Brisvale::Scripts::Level
