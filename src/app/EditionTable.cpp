#include "EditionTable.h"

#include <algorithm>

// Entries are compared in this order. Each names an item of the edition list in Unit1.ui,
// given in the comment by its position there.
const std::array<EditionEntry, 51> editionTable{{
    {"JKKDFYWRWTVW01", u"医药经营管理 标准版"}, // item 0
    {"CEMZQHZRNKUD65", u"医药经营管理 专业版"}, // item 1
    {"PTRPXJLKUDCX71", u"医药经营管理 网络版"}, // item 2
    {"ZZWFCLNWEEVU30", u"医药经营管理 连锁版"}, // item 3
    {"ADADJDFPPVJY65", u"医药零售管理 单店版"}, // item 32
    {"SWTBMEMHJYPN57", u"医药零售管理 连锁版"}, // item 33
    {"XGGMZCCMJJJR34", u"医药零售管理 总部版"}, // item 34
    {"QMHQYFETLCSS64", u"医药零售管理 门店版"}, // item 35
    {"XYLGLRXLNNHV06", u"服装鞋帽管理 标准版"}, // item 15
    {"SKGXEZZZYHXH77", u"农资经营管理 标准版"}, // item 10
    {"RYJUHJKZLAKZ53", u"五金建材管理 网络版"}, // item 21
    {"MHXMTXRJAKHU31", u"食品酒水管理 专业版"}, // item 25
    {"VBUYHFAVMKST27", u"食品酒水管理 网络版"}, // item 26
    {"LHPCTJVNMFGL32", u"汽配管理 网络版"},     // item 30
    {"GTKGYRNSGQKR77", u"汽配管理 连锁版"},     // item 31
    {"LRSNBPXZQEVF82", u"服装鞋帽管理 网络版"}, // item 17
    {"HNVXHDCPLDLM96", u"服装鞋帽管理 连锁版"}, // item 18
    {"QFBWTRWCDQSK47", u"五金建材管理 标准版"}, // item 19
    {"BAUWXWKZBMEA77", u"五金建材管理 连锁版"}, // item 22
    {"JJHSKURUZPHU01", u"五金建材管理 集团版"}, // item 23 without its remark
    {"JEHXBANTXMBT34", u"食品酒水管理 标准版"}, // item 24
    {"YFZFQJNSTKHJ25", u"食品酒水管理 连锁版"}, // item 27
    {"AEQDBETVLGEN94", u"汽配管理 标准版"},     // item 28
    {"YXBZLCNJWSDA77", u"汽配管理 专业版"},     // item 29
    {"NVKRQNLCQNLF97", u"母婴用品管理 标准版"}, // item 36
    {"BRBSQDCWRLKY66", u"母婴用品管理 专业版"}, // item 37
    {"XLBZNUJRJRDA03", u"母婴用品管理 连锁版"}, // item 38
    {"JJJYVWWRQZTT90", u"五金建材管理 专业版"}, // item 20
    {"TGUNXJADHTLB78", u"家电数码管理 标准版"}, // item 39
    {"HGQPUHANZQDU47", u"家电数码管理 专业版"}, // item 40
    {"USZMTUVPKFBZ48", u"商贸进销存 标准版"},   // item 4
    {"TCUUBWNUPMEP78", u"商贸进销存 专业版"},   // item 5
    {"JVFRKEXBELAC02", u"商贸进销存 网络版"},   // item 6
    {"UFBUFJDPJSHW76", u"商贸进销存 连锁版"},   // item 7
    {"ZZSYYAFTBJVD40", u"商贸进销存 集团版"},   // item 8
    {"FGVBWWQZVVVV06", u"农资经营管理 专业版"}, // item 11
    {"HZWEREAWVTUK02", u"农资经营管理 网络版"}, // item 12
    {"PNZBBSJYYUMK71", u"农资经营管理 连锁版"}, // item 13
    {"NNNFHEFJARZY22", u"农资经营管理 集团版"}, // item 14
    {"VEWDZBZWEQWH94", u"家电数码管理 连锁版"}, // item 41
    {"JCDATBKXJVUE04", u"商贸进销存 免费版"},   // item 9
    {"ENYJGBNPNEXV76", u"服装鞋帽管理 专业版"}, // item 16
    {"NHSFSXMABQNR27", u"商贸进销存 手机版"},   // item 45
    {"SLYKDLMPLATM23", u"商贸进销存 微商城版"}, // item 46
    {"CDVGDKEXTBZZ36", u"商贸进销存 短信版"},   // item 47
    {"HPVYSZLYQTQG01", u"医药经营管理 移动版"}, // item 48
    {"XYURAZMPNETS62", u"农资经营管理 移动版"}, // item 49
    {"KDEZKRQQGDWB65", u"服装鞋帽管理 移动版"}, // item 50
    {"JMRCMBBEAQKA30", u"食品酒水管理 移动版"}, // item 51
    {"MTGCXPRSAHDD63", u"汽配管理 移动版"},     // item 52
    {"VJBEPMYFHJHN73", u"家电数码管理 移动版"}, // item 53
}};

QString editionFor(QByteArrayView productCode)
{
    const auto entry =
        std::find_if(editionTable.begin(), editionTable.end(), [&](const EditionEntry& e) {
            return QByteArrayView(e.code.data(), qsizetype(e.code.size())) == productCode;
        });
    return entry == editionTable.end() ? QString() : entry->text.toString();
}
