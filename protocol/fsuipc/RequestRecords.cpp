#include "protocol/fsuipc/RequestRecords.h"

#include "links/fsuipc/RequestBlock.h"

namespace lumeridan {

using namespace request_block;

std::vector<RequestRecord> ParseRequestBlock(const std::uint8_t* block, std::size_t blockSize) {
    std::vector<RequestRecord> records;
    std::size_t position = 0;
    while (position + kTypeBytes <= blockSize) {
        RequestRecord record;
        record.type = LoadLe32(block + position);
        const std::size_t headerBytes = record.type == kReadType    ? kReadHeaderBytes
                                        : record.type == kWriteType ? kWriteHeaderBytes
                                                                    : 0;
        if (headerBytes == 0 || position + headerBytes > blockSize) {
            break;
        }
        record.offset = LoadLe32(block + position + kOffsetField);
        record.size = LoadLe32(block + position + kSizeField);
        record.dataPosition = position + headerBytes;
        if (std::uint64_t{record.dataPosition} + record.size > blockSize) {
            break;
        }
        records.push_back(record);
        position = record.dataPosition + record.size;
    }
    return records;
}

void ApplyRequestRecords(std::uint8_t* block, const std::vector<RequestRecord>& records,
                         ModuleOffsets& offsets) {
    for (const RequestRecord& record : records) {
        if (record.type == kReadType) {
            offsets.Read(record.offset, block + record.dataPosition, record.size);
        } else {
            offsets.Write(record.offset, block + record.dataPosition, record.size);
        }
    }
}

}  // namespace lumeridan
