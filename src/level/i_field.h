// The field an object of the board belongs to.
#pragma once

namespace Brisvale::Scripts::Level {

class FieldBoard;

class IField {
public:
    virtual ~IField() = default;
    virtual FieldBoard* GetField() = 0;
};

}  // namespace Brisvale::Scripts::Level
