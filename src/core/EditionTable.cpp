/*
 * Ties each fourteen-character product code to an edition's text and to its position in the
 * edition list, and looks codes up by a linear search. The rows follow no order of code or
 * position, so the search can't be a binary one. The 51 entries name 51 different positions of the
 * 54 in the list; 42 to 44 have no code here. The code and text views refer to string literals,
 * which live as long as the program.
 */
#include "EditionTable.h"

#include <algorithm>

// Entries are compared in this order.
const std::array<Edition, 51> editionTable{{
    {"JKKDFYWRWTVW01", u"医药经营管理 标准版", 0},
    {"CEMZQHZRNKUD65", u"医药经营管理 专业版", 1},
    {"PTRPXJLKUDCX71", u"医药经营管理 网络版", 2},
    {"ZZWFCLNWEEVU30", u"医药经营管理 连锁版", 3},
    {"ADADJDFPPVJY65", u"医药零售管理 单店版", 32},
    {"SWTBMEMHJYPN57", u"医药零售管理 连锁版", 33},
    {"XGGMZCCMJJJR34", u"医药零售管理 总部版", 34},
    {"QMHQYFETLCSS64", u"医药零售管理 门店版", 35},
    {"XYLGLRXLNNHV06", u"服装鞋帽管理 标准版", 15},
    {"SKGXEZZZYHXH77", u"农资经营管理 标准版", 10},
    {"RYJUHJKZLAKZ53", u"五金建材管理 网络版", 21},
    {"MHXMTXRJAKHU31", u"食品酒水管理 专业版", 25},
    {"VBUYHFAVMKST27", u"食品酒水管理 网络版", 26},
    {"LHPCTJVNMFGL32", u"汽配管理 网络版", 30},
    {"GTKGYRNSGQKR77", u"汽配管理 连锁版", 31},
    {"LRSNBPXZQEVF82", u"服装鞋帽管理 网络版", 17},
    {"HNVXHDCPLDLM96", u"服装鞋帽管理 连锁版", 18},
    {"QFBWTRWCDQSK47", u"五金建材管理 标准版", 19},
    {"BAUWXWKZBMEA77", u"五金建材管理 连锁版", 22},
    {"JJHSKURUZPHU01", u"五金建材管理 集团版", 23, Edition::Naming::Shortened},
    {"JEHXBANTXMBT34", u"食品酒水管理 标准版", 24},
    {"YFZFQJNSTKHJ25", u"食品酒水管理 连锁版", 27},
    {"AEQDBETVLGEN94", u"汽配管理 标准版", 28},
    {"YXBZLCNJWSDA77", u"汽配管理 专业版", 29},
    {"NVKRQNLCQNLF97", u"母婴用品管理 标准版", 36},
    {"BRBSQDCWRLKY66", u"母婴用品管理 专业版", 37},
    {"XLBZNUJRJRDA03", u"母婴用品管理 连锁版", 38},
    {"JJJYVWWRQZTT90", u"五金建材管理 专业版", 20},
    {"TGUNXJADHTLB78", u"家电数码管理 标准版", 39},
    {"HGQPUHANZQDU47", u"家电数码管理 专业版", 40},
    {"USZMTUVPKFBZ48", u"商贸进销存 标准版", 4},
    {"TCUUBWNUPMEP78", u"商贸进销存 专业版", 5},
    {"JVFRKEXBELAC02", u"商贸进销存 网络版", 6},
    {"UFBUFJDPJSHW76", u"商贸进销存 连锁版", 7},
    {"ZZSYYAFTBJVD40", u"商贸进销存 集团版", 8},
    {"FGVBWWQZVVVV06", u"农资经营管理 专业版", 11},
    {"HZWEREAWVTUK02", u"农资经营管理 网络版", 12},
    {"PNZBBSJYYUMK71", u"农资经营管理 连锁版", 13},
    {"NNNFHEFJARZY22", u"农资经营管理 集团版", 14},
    {"VEWDZBZWEQWH94", u"家电数码管理 连锁版", 41},
    {"JCDATBKXJVUE04", u"商贸进销存 免费版", 9},
    {"ENYJGBNPNEXV76", u"服装鞋帽管理 专业版", 16},
    {"NHSFSXMABQNR27", u"商贸进销存 手机版", 45},
    {"SLYKDLMPLATM23", u"商贸进销存 微商城版", 46},
    {"CDVGDKEXTBZZ36", u"商贸进销存 短信版", 47},
    {"HPVYSZLYQTQG01", u"医药经营管理 移动版", 48},
    {"XYURAZMPNETS62", u"农资经营管理 移动版", 49},
    {"KDEZKRQQGDWB65", u"服装鞋帽管理 移动版", 50},
    {"JMRCMBBEAQKA30", u"食品酒水管理 移动版", 51},
    {"MTGCXPRSAHDD63", u"汽配管理 移动版", 52},
    {"VJBEPMYFHJHN73", u"家电数码管理 移动版", 53},
}};

// Equality covers the length as well, so a code cut to thirteen characters or followed by a blank
// finds nothing. The result points into the constant table: the caller may keep it and must not
// delete it.
const Edition* editionFor(std::string_view productCode)
{
    // Were a code listed twice, the upper row would win.
    const auto entry = std::find_if(editionTable.begin(), editionTable.end(),
                                    [&](const Edition& e) { return e.code == productCode; });
    // The end must be ruled out before the iterator is dereferenced.
    return entry == editionTable.end() ? nullptr : &*entry;
}
