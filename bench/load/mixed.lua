-- wrk script: the mixed load of the game's backend. 80% reads (level leaderboards, level info),
-- 20% writes (score saves, gem and boost saves), for random players of the seeded set.
local players = tonumber(os.getenv("BRISVALE_LOAD_PLAYERS") or "5000")
local levels = 20
local form = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local seeds = 0

function setup(thread)
  seeds = seeds + 1
  thread:set("seed", seeds)
end

function init()
  math.randomseed(seed * 7919)
end

local function identity()
  return string.format("20261224000000%09d", math.random(0, players - 1))
end

function request()
  local pick = math.random(100)
  local id = identity()
  if pick <= 40 then
    return wrk.format("POST", "/games/PZ/PZ_UserLevelRank2_S.asp", form,
      "level_id=" .. math.random(levels) .. "&id=" .. id)
  elseif pick <= 80 then
    return wrk.format("POST", "/games/PZ/PZ_UserLevelInfo_S.asp", form, "id=" .. id)
  elseif pick <= 90 then
    return wrk.format("POST", "/games/PZ/PZ_UserLevelStarScoreSave_SIU.asp", form,
      "id=" .. id .. "&level=" .. math.random(levels) .. "&star=" .. math.random(0, 3) ..
      "&score=" .. math.random(0, 200000) .. "&isFail=n")
  elseif pick <= 95 then
    return wrk.format("POST", "/games/PZ/PZ_UserCoreUpdate_U.asp", form,
      "id=" .. id .. "&kind=G&cnt=" .. math.random(-5, 5))
  end
  return wrk.format("POST", "/games/PZ/PZ_UserBoosterSave_UI.asp", form,
    "id=" .. id .. "&item_name=Bomb&item_count=" .. (math.random(2) == 1 and "1" or "-1"))
end
