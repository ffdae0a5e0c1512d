-- wrk: one operation for random players of a tickets file.
--   wrk ... -s load.lua URL -- TICKETS_FILE finish|around
--   finish: FinishRankingMatch, a victory each; around: GetLeaderboardAroundPlayer, 11 rows with profiles.
local operations = {
  finish = {"/Client/ExecuteCloudScript",
            '{"FunctionName":"FinishRankingMatch","FunctionParameter":{"matchResult":0,"watchedAd":false},' ..
            '"GeneratePlayStreamEvent":true}'},
  around = {"/Client/GetLeaderboardAroundPlayer",
            '{"StatisticName":"RankingScore","MaxResultsCount":11,' ..
            '"ProfileConstraints":{"ShowDisplayName":true,"ShowAvatarUrl":true}}'},
}
local tickets = {}
local operation

function init(args)
  for line in io.lines(args[1]) do tickets[#tickets + 1] = line end
  operation = operations[args[2]] or error("operation must be finish or around")
  math.randomseed(os.time() + #tostring(tickets) * 7919)
end

function request()
  local headers = {["Content-Type"] = "application/json", ["X-Authorization"] = tickets[math.random(#tickets)]}
  return wrk.format("POST", operation[1], headers, operation[2])
end
