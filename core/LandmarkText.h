#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace lumeridan {

// A landmark's name or region: the bytes of its data line, owned, always followed by a NUL.
// Texts of up to 31 bytes (nearly every name and region) live inside the object, so that a
// kept record costs no allocation of its own and a first load touches little fresh memory;
// longer ones get a heap block.
class LandmarkText {
  public:
    LandmarkText() noexcept { SetInlineSize(0); }
    // Implicit, as for std::string: a record is filled from any text.
    LandmarkText(std::string_view text) { Assign(text); }
    LandmarkText(const char* text) : LandmarkText(std::string_view(text)) {}
    LandmarkText(const std::string& text) : LandmarkText(std::string_view(text)) {}
    LandmarkText(const LandmarkText& other) : LandmarkText(other.view()) {}
    LandmarkText(LandmarkText&& other) noexcept { TakeOver(other); }
    LandmarkText& operator=(const LandmarkText& other) {
        if (this != &other) {
            LandmarkText copy(other);
            Release();
            TakeOver(copy);
        }
        return *this;
    }
    LandmarkText& operator=(LandmarkText&& other) noexcept {
        if (this != &other) {
            Release();
            TakeOver(other);
        }
        return *this;
    }
    ~LandmarkText() { Release(); }

    const char* data() const { return OnHeap() ? HeapData() : bytes_; }
    const char* c_str() const { return data(); }
    std::size_t size() const { return OnHeap() ? HeapSize() : kInlineCapacity - Tag(); }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }

    // An exact match for each kind of text, so that no comparison needs a conversion to choose.
    friend bool operator==(const LandmarkText& a, const LandmarkText& b) {
        return a.view() == b.view();
    }
    friend bool operator==(const LandmarkText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const LandmarkText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const LandmarkText& a, const char* b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const LandmarkText& text) {
        return out << text.view();
    }

  private:
    // Inline: the text, its NUL, and in the last byte how many bytes are left free, so that a
    // full text's last byte is its NUL. On the heap: the pointer and the size, and kOnHeap last.
    static constexpr std::size_t kInlineCapacity = 31;
    static constexpr unsigned char kOnHeap = 0xFF;

    unsigned char Tag() const { return static_cast<unsigned char>(bytes_[kInlineCapacity]); }
    bool OnHeap() const { return Tag() == kOnHeap; }
    char* HeapData() const {
        char* heap;
        std::memcpy(&heap, bytes_, sizeof heap);
        return heap;
    }
    std::size_t HeapSize() const {
        std::size_t size;
        std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
        return size;
    }
    void SetInlineSize(std::size_t size) {
        bytes_[size] = '\0';
        bytes_[kInlineCapacity] = static_cast<char>(kInlineCapacity - size);
    }

    void Assign(std::string_view text) {
        if (text.size() <= kInlineCapacity) {
            std::memcpy(bytes_, text.data(), text.size());
            SetInlineSize(text.size());
            return;
        }
        char* heap = new char[text.size() + 1];
        std::memcpy(heap, text.data(), text.size());
        heap[text.size()] = '\0';
        const std::size_t size = text.size();
        std::memcpy(bytes_, &heap, sizeof heap);
        std::memcpy(bytes_ + sizeof heap, &size, sizeof size);
        bytes_[kInlineCapacity] = static_cast<char>(kOnHeap);
    }
    void TakeOver(LandmarkText& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.SetInlineSize(0);
    }
    void Release() noexcept {
        if (OnHeap()) {
            delete[] HeapData();
        }
    }

    alignas(sizeof(char*)) char bytes_[kInlineCapacity + 1];
};

}  // namespace lumeridan
