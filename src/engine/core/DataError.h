#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A data file that cannot be used: names the file and the field at fault.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string field, const std::string& message)
        : std::runtime_error(Compose(file, field, message)), file_(std::move(file)), field_(std::move(field)) {}
    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }

private:
    static std::string Compose(const std::string& file, const std::string& field, const std::string& message) {
        std::string s = file.empty() ? std::string("<data>") : file;
        if (!field.empty()) s += ": " + field;
        return s + ": " + message;
    }
    std::string file_;
    std::string field_;
};

}  // namespace engine
