-- wrk: GetLeaderboardAroundPlayer (11 rows with names and avatars) for random players of the tickets file.
local tickets = {}
local body = '{"StatisticName":"RankingScore","MaxResultsCount":11,' ..
             '"ProfileConstraints":{"ShowDisplayName":true,"ShowAvatarUrl":true}}'

function init(args)
  for line in io.lines(args[1]) do tickets[#tickets + 1] = line end
  math.randomseed(os.time() + #tostring(tickets) * 7919)
end

function request()
  local headers = {["Content-Type"] = "application/json", ["X-Authorization"] = tickets[math.random(#tickets)]}
  return wrk.format("POST", "/Client/GetLeaderboardAroundPlayer", headers, body)
end
