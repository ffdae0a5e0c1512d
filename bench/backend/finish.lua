-- wrk: FinishRankingMatch for random players of the tickets file (a victory each).
local tickets = {}
local body = '{"FunctionName":"FinishRankingMatch","FunctionParameter":{"matchResult":0,"watchedAd":false},' ..
             '"GeneratePlayStreamEvent":true}'

function init(args)
  for line in io.lines(args[1]) do tickets[#tickets + 1] = line end
  math.randomseed(os.time() + #tostring(tickets) * 7919)
end

function request()
  local headers = {["Content-Type"] = "application/json", ["X-Authorization"] = tickets[math.random(#tickets)]}
  return wrk.format("POST", "/Client/ExecuteCloudScript", headers, body)
end
