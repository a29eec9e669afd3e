# Writes the site's contract.js, the values the page's scripts share with the C++, from their
# C++ declarations: the table's size, the program's texts that the page reads in its output,
# the descriptors of the explorer's computation, the room for Asyncify's data, and how a
# block of the explorer's runs writes out its sums. Run by the build:
#   cmake -DTable=... -DTexts=... -DContract=... -DStatistics=... -DOutput=.../contract.js -P contract.cmake
cmake_minimum_required(VERSION 3.20)

# The value of the one declaration "constexpr <type> Name = <value>;" in File: a string
# literal with no escape but \n, which JavaScript reads as C++ does, or a whole number.
function(declared File Name Into)
  file(READ ${File} Text)
  string(REGEX MATCHALL "constexpr [a-z:_ ]+ ${Name} =" Found "${Text}")
  list(LENGTH Found Count)
  string(REGEX MATCH "constexpr [a-z:_ ]+ ${Name} =[ \n]+(\"[^\"\\\\\n]*(\\\\n[^\"\\\\\n]*)*\"|[0-9]+);"
         Found "${Text}")
  if(NOT Count EQUAL 1 OR NOT Found)
    message(FATAL_ERROR "${File}: no single declaration of ${Name} as a plain string or a number")
  endif()
  set(${Into} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

get_filename_component(TableName ${Table} NAME)
get_filename_component(TextsName ${Texts} NAME)
get_filename_component(ContractName ${Contract} NAME)
get_filename_component(StatisticsName ${Statistics} NAME)
set(Script "// The values the page's scripts share with the C++, written by the build from their C++\n")
string(APPEND Script "// declarations in ${TableName}, ${TextsName}, ${ContractName} and ${StatisticsName}, which are the\n")
string(APPEND Script "// ones to edit.\n\n")
string(APPEND Script "// How many numbers the table holds: 1 to TableSize.\n")
declared(${Table} TableSize Value)
string(APPEND Script "export const TableSize = ${Value};\n\n")
string(APPEND Script "// The program's texts, as it writes them.\n")
foreach(Name IN ITEMS Heading Prompt LocationText ClosingMessage)
  declared(${Texts} ${Name} Value)
  string(APPEND Script "export const ${Name} = ${Value};\n")
endforeach()
string(APPEND Script "\n// What the page and the programs compiled for it agree on.\n")
foreach(Name IN ITEMS TableDescriptor ErrorsDescriptor CsvDescriptor SvgDescriptor ProgressDescriptor JsonDescriptor
                      BlocksDescriptor
                      AsyncifyDataSize)
  declared(${Contract} ${Name} Value)
  string(APPEND Script "export const ${Name} = ${Value};\n")
endforeach()
string(APPEND Script "\n// A sum of runs' figures written out as numbers: how many, and where each part is.\n")
foreach(Name IN ITEMS RunSumsNumbers RunSumsSumAt RunSumsSquaresAt RunSumsLeastAt RunSumsGreatestAt)
  declared(${Statistics} ${Name} Value)
  string(APPEND Script "export const ${Name} = ${Value};\n")
endforeach()
file(WRITE ${Output} "${Script}")
